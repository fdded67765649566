#pragma once
// Reads tile maps written by the Tiled editor (TMX), with no scene-graph dependency.
//
// Supported: orthogonal maps; tilesets embedded or in external .tsx files (found relative to the map file);
// tile layers stored as XML <tile> elements, CSV, base64, base64+zlib and base64+gzip; object groups;
// properties of the map, tilesets, tiles, layers, groups and objects; layers inside group layers (flattened
// in file order). Rejected with a clear error: other orientations, infinite (chunked) maps, zstd layers,
// object templates. Any error gives no map at all.
//
// Units. The map's tile size is in FILE PIXELS (getTileSize), its size in tiles (getMapSize).
// Objects are converted to design points with the content scale factor csf given to the parse (default 2),
// and to the engine's bottom-up y axis. With H = map height in tiles × tile height / csf (the map's height in
// points) and fileX, fileY, fileW, fileH the object's attributes in the file:
//   x      = fileX / csf
//   width  = fileW / csf,  height = fileH / csf
//   y      = H − fileY / csf − height   for shape objects (no gid): the file gives the top-left corner
//   y      = H − fileY / csf            for tile objects (with gid): the file gives the bottom-left corner
// so (x, y) is always the object's bottom-left corner in points, measured from the map's bottom-left.
// A tile object without width/height in the file takes its tileset's tile size.
//
// Each object is one ValueMap: "x", "y", "width", "height" (doubles, as above), "rotation" (double, degrees
// clockwise, only when the file has it), "id" (int), "name", "type" (text; Tiled's "class" fills "type" when
// there is no "type"), "gid" (the attribute's raw decimal text, flip bits included: "2147483650" stays
// "2147483650"), then the custom properties: int → int, float → double, bool → bool, string/color/file → text,
// object → int, class → ValueMap of its members. A custom property named like a standard attribute does not
// replace the attribute.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Value.h"

namespace engine {

// Flip bits in the high end of a gid.
inline constexpr uint32_t kTmxFlippedHorizontally = 0x80000000u;
inline constexpr uint32_t kTmxFlippedVertically = 0x40000000u;
inline constexpr uint32_t kTmxFlippedDiagonally = 0x20000000u;
inline constexpr uint32_t kTmxRotatedHexagonal120 = 0x10000000u;  // meaningless on orthogonal maps: cleared
inline constexpr uint32_t kTmxFlipMask = 0xF0000000u;

struct TmxTileset {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;     // pixels
    int spacing = 0;   // pixels between tiles in the image
    int margin = 0;    // pixels around the tiles in the image
    int tileCount = 0;
    int columns = 0;
    Vec2 tileOffset;   // pixels, as in the file (y down)
    // The sheet picture: as written in the file, and resolved against the folder of the file that names it
    // (absolute when the map was found on disk).
    std::string imageSource;
    std::string imagePath;
    Size imageSize;    // pixels, from the file
    std::string sourceFile;  // the .tsx path for an external tileset, else ""
    // Per-tile data, by local id.
    std::map<int, ValueMap> tileProperties;
    std::map<int, std::string> tileImagePaths;  // image-collection tilesets
    ValueMap properties;

    // Where local tile `id` lies in the sheet picture (pixels, top-left origin).
    Rect rectForLocalId(int id) const;
};

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;  // tiles
    // Row-major from the top-left tile; raw gids as stored, flip bits included (the hexagonal bit cleared).
    std::vector<uint32_t> tiles;
    bool visible = true;
    float opacity = 1.f;
    Vec2 offset;  // pixels, y down
    ValueMap properties;

    uint32_t gidAt(int column, int row) const { return tiles[static_cast<size_t>(row) * width + column]; }
};

class TMXObjectGroup {
public:
    const std::string& getGroupName() const { return name_; }
    // One ValueMap per object, in file order (see the top of this file).
    const ValueVector& getObjects() const { return objects_; }
    // The first object with that name, or an empty map.
    ValueMap getObject(const std::string& objectName) const;
    const ValueMap& getProperties() const { return properties_; }
    Value getProperty(const std::string& propertyName) const { return valueAt(properties_, propertyName); }
    const Vec2& getPositionOffset() const { return offset_; }  // points, y up
    bool isVisible() const { return visible_; }

private:
    friend class TmxParser;
    std::string name_;
    ValueVector objects_;
    ValueMap properties_;
    Vec2 offset_;
    bool visible_ = true;
};

class TmxMapInfo {
public:
    static constexpr float kDefaultContentScaleFactor = 2.f;

    // Reads a map file found through FileUtils. Null with *error set when anything is wrong.
    static std::unique_ptr<TmxMapInfo> create(const std::string& tmxFile,
                                              float contentScaleFactor = kDefaultContentScaleFactor,
                                              std::string* error = nullptr);
    // Reads map text; external tilesets are looked up relative to `baseDir` (a folder path, may be "").
    static std::unique_ptr<TmxMapInfo> createWithXML(const std::string& xml, const std::string& baseDir,
                                                     float contentScaleFactor = kDefaultContentScaleFactor,
                                                     std::string* error = nullptr);

    const std::string& getOrientation() const { return orientation_; }
    const Size& getMapSize() const { return mapSize_; }     // tiles
    const Size& getTileSize() const { return tileSize_; }   // file pixels
    float getContentScaleFactor() const { return csf_; }
    // Width and height of the whole map in points (tiles × tile size ÷ csf).
    Size getMapSizeInPoints() const;

    const ValueMap& getProperties() const { return properties_; }
    const std::vector<TmxTileset>& getTilesets() const { return tilesets_; }
    const std::vector<TmxLayer>& getLayers() const { return layers_; }
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return objectGroups_; }
    // Null when the map has no group of that name.
    const TMXObjectGroup* getObjectGroup(const std::string& name) const;

    // The properties of tile `gid` (= firstgid + local id, taken as given: a gid with flip bits set names
    // no tile), or an empty map.
    const ValueMap& getPropertiesForGID(uint32_t gid) const;
    // The tileset holding a gid (flip bits ignored), or null for gid 0 and gids of no tileset.
    const TmxTileset* tilesetForGID(uint32_t gid) const;

private:
    friend class TmxParser;
    std::string orientation_ = "orthogonal";
    Size mapSize_;
    Size tileSize_;
    float csf_ = kDefaultContentScaleFactor;
    ValueMap properties_;
    std::vector<TmxTileset> tilesets_;  // sorted by firstGid
    std::vector<TmxLayer> layers_;
    std::vector<TMXObjectGroup> objectGroups_;
    std::unordered_map<uint32_t, ValueMap> gidProperties_;
};

}  // namespace engine
