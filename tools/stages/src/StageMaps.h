#pragma once
// Writes the stage maps of the stomp puzzle and the fossil challenge, and the fossil gallery's map, from their
// text pictures, byte for byte as Tiled 1.8 saves them (so the editor opens, edits and saves them without noise).
// Every map points to the shared tileset stage_tiles.tsx beside it, whose tiles name their egg or fragment
// picture in a "fileName" property.

#include <map>
#include <string>
#include <vector>

#include "StageText.h"

namespace stages {

// The shared tileset: picture name -> tile id.
struct Tileset {
    std::map<std::string, int> idOfPicture;
    bool load(const std::string& tsxPath, std::string& error);
    int gidOf(const std::string& picture) const;  // firstgid 1; 0 when the picture has no tile
};

// Where the board puts a map's eggs: the measures the stage boards build their grid from, in design points.
struct Grid {
    static constexpr float kContentScale = 2.f;   // file pixels per point
    static constexpr float kTilePixels = 74.f;
    static constexpr int kMapRows = 18;           // 666 points: the whole design screen
    static constexpr float kLayerWidth = 375.f;
    static constexpr float kEggWidth = 34.f, kEggHeight = 36.f;        // the egg pictures, in points
    static constexpr float kCellWidth = kEggWidth * 1.15f * 0.95f;     // the stage boards' cell
    static constexpr float kCellHeight = kEggHeight * 1.15f * 0.91f;
    static constexpr float kCornerToCentreX = 18.5f, kCornerToCentreY = 37.f;  // object corner -> egg centre

    int columns = 10;  // map width in tiles; an unshifted row holds this many cells, an offset row one less

    float mapWidth() const { return static_cast<float>(columns) * kTilePixels / kContentScale; }
    float mapHeight() const { return static_cast<float>(kMapRows) * kTilePixels / kContentScale; }
    float leftEdge() const { return (kLayerWidth - mapWidth()) * 0.5f; }
    // An offset row's shift as the loader derives it: one cell width in whole pixels, halved, in whole points.
    static float offsetShift();
    // Centre of a cell on the board (row 0 at the bottom of the screen).
    float centreX(int column, bool offset) const;
    static float centreY(int row) { return static_cast<float>(row) * kCellHeight; }
};

enum class StageKind { Puzzle, Fossil };

// The map of one stage. `stage` numbers the fossil stages (it picks the fragment and seeds the kinds the
// editor shows for the fossil board's random eggs). False with a message when the picture is not a stage.
bool stageMap(const StageText& text, StageKind kind, int stage, const Tileset& tiles, std::string& map,
              std::string& error);

// The gallery strip: the 45 fragments in stage order, each fossil's three pieces side by side.
std::string galleryMap(const Tileset& tiles);

struct StageFile {
    std::string text;  // under the stage text folder
    std::string map;   // under the asset root
    StageKind kind;
    int stage;
};
// Every stage: easy 1..30, normal 1..21, hard 1..12, fossil 1..45.
std::vector<StageFile> stageFiles();
inline const char* kGalleryMap = "data/Fossil/Fossil_select.tmx";

// Writes every stage map and the gallery map under `outRoot`, on the tileset of `assetRoot`.
bool writeAllMaps(const std::string& textRoot, const std::string& assetRoot, const std::string& outRoot,
                  std::string& error);

}  // namespace stages
