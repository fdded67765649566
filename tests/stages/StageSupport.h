#pragma once
// The committed stage maps as the boards read them: loaded through the engine's map reader, each egg put on the
// stage boards' grid (cells measured from the egg picture of the committed sheet), with what a test needs to
// judge the layout.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BallKinds.h"
#include "engine/Math.h"
#include "engine/TmxMapInfo.h"

namespace stagetest {

std::string assetPath(const std::string& relative);  // under the committed asset root

// A sprite frame's size in points, from the committed sheets; zero when no sheet has it.
engine::Size frameSize(const std::string& name);

struct Cells {
    float width = 0, height = 0;  // the stage boards' cell: the egg picture x 1.15, then x 0.95 and x 0.91
    float offsetShift = 0;        // an offset row's shift: one cell width in whole pixels, halved, in whole points
};
Cells stageCells();

struct PlacedEgg {
    std::string picture;
    BallColor kind = 0;
    engine::Vec2 centre;  // where the board first puts it
    bool offset = false;  // the object has "addition"
    bool anchor = false;  // the object has "anchor"
    int column = 0, row = 0;
    float snapX = 0;      // the x the board snaps it to
};

struct LoadedStage {
    std::unique_ptr<engine::TmxMapInfo> map;
    std::string error;
    engine::ValueMap top;  // the first "Top" object
    std::vector<PlacedEgg> eggs;
    float leftEdge = 0, rightEdge = 0;
};

// Loads a map and places its "Balls" as the stage boards do (no device-scale shift: a 16:9 screen).
LoadedStage loadStage(const std::string& path);

// The eggs, by cell, with the six cells around a cell of the packing.
struct Packing {
    explicit Packing(const std::vector<PlacedEgg>& eggs);
    std::map<std::pair<int, int>, const PlacedEgg*> byCell;
    bool offsetRow(int row) const;  // which rows are shifted, from any egg (rows alternate)
    std::vector<std::pair<int, int>> around(int column, int row) const;
    int cellsInRow(int row, int columns) const { return offsetRow(row) ? columns - 1 : columns; }
    int offsetParity = -1;  // row parity of the shifted rows
};

// Breakable eggs that no shot can ever reach: shots travel through the empty cells open to the foot of the
// wall, and an egg is broken once a shot can land beside it (which opens its cell). Stones never break; what
// hangs from them is not counted as reachable through them.
std::vector<const PlacedEgg*> unreachableEggs(const Packing& packing, int columns, int bottomRow);

}  // namespace stagetest
