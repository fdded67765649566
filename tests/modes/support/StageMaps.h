#pragma once
// Stomp-puzzle stages for the tests, drawn as pictures of rows and written as the Tiled maps the game reads:
//
//   StageSketch stage;
//   stage.rows = {"r r b b",      // the top row (stage.topRow)
//                 " b b N"};      // a leading space: an offset row (its objects carry "addition")
//   stage.holder = "red,blue,stone";
//   stage.stepFall = 5;
//   std::string xml = stageTmx(stage);
//
// Letters as in BoardFixture (g r b y v p a o k = kinds 0..8, S T I E F G R = 9..15, N stone, X fossil);
// '.' is an empty cell; '?' an object whose tile has no "fileName"; '0' an object with gid 0; '@' a fossil egg
// carrying the "anchor" property (the fossil stages' egg under the fragment). The map is 10 x
// 18 tiles of 74 px on the game's shared tileset; each object stands where the game finds the egg in that
// column and row for the cell size given.

#include <string>
#include <vector>

#include "engine/Math.h"

struct StageSketch {
    std::vector<std::string> rows;
    int topRow = 16;
    std::string holder;  // written only when not empty
    int stepFall = 0;    // written only when not 0
    bool topAddition = false;
    engine::Size cell{32.f * 1.15f * 0.95f, 32.f * 1.15f * 0.91f};  // the test pictures' eggs are 32 x 32
    float layerWidth = 375.f;
    // A flip bit set on every gid (the game masks them off).
    bool flipped = false;
    // Fossil stages: the "balls" list (written when not empty) and the fragment's tile of the shared tileset
    // (19 is "fossil_01_1.png"), written as the "Fossil" group's object at the anchor's corner (when not 0).
    std::string balls;
    unsigned fragmentGid = 0;
};

std::string stageTmx(const StageSketch& stage);
// The shared tileset's folder (for TmxMapInfo::createWithXML).
std::string stageTilesetFolder();
// Writes the map into `folder` under `name`; returns the path.
std::string writeStage(const std::string& folder, const std::string& name, const StageSketch& stage);
