/*
 * Loads a stage map, puts its eggs on the boards' grid and works out which of them play can
 * uncover. loadStage takes the cell size from stageCells, which measures the egg picture through
 * frameSize, and gives each egg a column, a row and a snapped x. Packing indexes those eggs by
 * cell and supplies neighbours to unreachableEggs, which peels the wall from below until nothing
 * more opens. Packing and the result of unreachableEggs point into the egg vector, so it must
 * outlive both and not be resized meanwhile.
 */
#include "StageSupport.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/SpriteFrameList.h"

namespace stagetest {
namespace {

constexpr float kContentScale = 2.f;
constexpr float kLayerWidth = 375.f;
constexpr float kEggScale = 1.15f;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string assetPath(const std::string& relative) { return std::string(PELLOMAR_SOURCE_DIR) + "/assets/" + relative; }

engine::Size frameSize(const std::string& name) {
    // Built on the first call and kept for the whole run. A sheet that does not parse is passed
    // over, and a name found in two sheets keeps the size from the later one.
    static const std::map<std::string, engine::Size> sizes = [] {
        std::map<std::string, engine::Size> out;
        for (const char* sheet : {"main_game", "main_game1", "main_game2"}) {
            const std::string list = std::string(sheet) + ".plist";
            auto parsed = engine::parseSpriteFrameList(readFile(assetPath("images/" + list)), list);
            if (!parsed) continue;
            for (const auto& f : parsed->frames)
                out[f.name] = engine::Size(f.originalSize.width / kContentScale, f.originalSize.height / kContentScale);
        }
        return out;
    }();
    auto it = sizes.find(name);
    return it == sizes.end() ? engine::Size() : it->second;
}

Cells stageCells() {
    const engine::Size egg = frameSize("ball_red.png");
    Cells c;
    c.width = egg.width * kEggScale * 0.95f;
    c.height = egg.height * kEggScale * 0.91f;
    // Truncated before and after halving: a 38-point picture gives a width of 41.515, then 41,
    // 20.5 and finally 20.
    c.offsetShift = std::trunc(std::trunc(c.width) / kContentScale);
    return c;
}

LoadedStage loadStage(const std::string& path) {
    LoadedStage stage;
    stage.map = engine::TmxMapInfo::create(path, kContentScale, &stage.error);
    if (!stage.map) return stage;
    const float mapWidth = stage.map->getMapSizeInPoints().width;
    // Centres the map on the layer: a 355-point map gets edges at 10 and 365.
    stage.leftEdge = (kLayerWidth - mapWidth) * 0.5f;
    stage.rightEdge = kLayerWidth - stage.leftEdge;
    if (const engine::TMXObjectGroup* top = stage.map->getObjectGroup("Top"); top && !top->getObjects().empty())
        stage.top = top->getObjects().front().asValueMap();
    const engine::TMXObjectGroup* balls = stage.map->getObjectGroup("Balls");
    if (!balls) return stage;
    const Cells cells = stageCells();
    for (const engine::Value& v : balls->getObjects()) {
        const engine::ValueMap& o = v.asValueMap();
        // TMX keeps flip flags in the top bits of a gid, so the text is read as unsigned and the
        // flags are cleared before the lookup: 2147483653 becomes 5.
        const uint32_t gid =
            static_cast<uint32_t>(std::strtoul(o.at("gid").asString().c_str(), nullptr, 10)) & ~engine::kTmxFlipMask;
        const engine::ValueMap& tile = stage.map->getPropertiesForGID(gid);
        auto name = tile.find("fileName");
        if (gid == 0 || name == tile.end()) continue;
        PlacedEgg egg;
        egg.picture = name->second.asString();
        egg.kind = ballKindForPicture(egg.picture);
        egg.offset = o.count("addition") != 0;
        egg.anchor = o.count("anchor") != 0;
        egg.centre = engine::Vec2(o.at("x").asFloat() + 18.5f, o.at("y").asFloat() + 37.f);
        const float addition = egg.offset ? cells.offsetShift : 0.f;
        // Columns are spans, hence floor; rows are centred on multiples of the height, hence
        // lround. With a left edge of 10, a width of 40 and a shift of 20, a shifted egg at x 53
        // gives 23 / 40, column 0, and snaps to 10 + 20 + 20 = 50.
        egg.column = static_cast<int>(std::floor((egg.centre.x - addition - stage.leftEdge) / cells.width));
        egg.row = static_cast<int>(std::lround(egg.centre.y / cells.height));
        egg.snapX = stage.leftEdge + addition + (static_cast<float>(egg.column) + 0.5f) * cells.width;
        stage.eggs.push_back(egg);
    }
    return stage;
}

Packing::Packing(const std::vector<PlacedEgg>& eggs) {
    for (const PlacedEgg& e : eggs) {
        byCell[{e.column, e.row}] = &e;
        // The first egg alone settles the parity: an unshifted egg in row 5 gives 0, so even rows
        // count as shifted. Adding 2 keeps the remainder of negative rows at 0 or 1. Without eggs
        // it stays -1 and no row is shifted.
        if (offsetParity < 0) offsetParity = (e.row % 2 + 2) % 2 == 0 ? (e.offset ? 0 : 1) : (e.offset ? 1 : 0);
    }
}

bool Packing::offsetRow(int row) const { return (row % 2 + 2) % 2 == offsetParity; }

// The result may name cells outside the field, so the caller has to filter.
std::vector<std::pair<int, int>> Packing::around(int column, int row) const {
    std::vector<std::pair<int, int>> out = {{column - 1, row}, {column + 1, row}};
    // An offset row's cell c lies between cells c and c + 1 of the rows beside it.
    const int left = offsetRow(row) ? column : column - 1;
    for (int r : {row - 1, row + 1})
        for (int c : {left, left + 1}) out.push_back({c, r});
    return out;
}

std::vector<const PlacedEgg*> unreachableEggs(const Packing& packing, int columns, int bottomRow) {
    std::map<std::pair<int, int>, const PlacedEgg*> present = packing.byCell;
    int topRow = bottomRow;
    for (const auto& [cell, egg] : present) topRow = std::max(topRow, cell.second);
    auto inField = [&](std::pair<int, int> cell) {
        return cell.first >= 0 && cell.first < packing.cellsInRow(cell.second, columns) && cell.second <= topRow;
    };
    // Each pass removes the eggs beside open cells, then floods again through the gaps. With a
    // full row 2 in front of row 3, the first pass clears row 2 and the second reaches row 3.
    // Every pass but the last shrinks the map, so the loop ends.
    while (true) {
        // Open cells: flood from the row under the wall through every empty cell.
        std::set<std::pair<int, int>> open;
        std::vector<std::pair<int, int>> stack;
        for (int c = 0; c < packing.cellsInRow(bottomRow - 1, columns); ++c) stack.push_back({c, bottomRow - 1});
        while (!stack.empty()) {
            auto cell = stack.back();
            stack.pop_back();
            // inField has no lower limit; the row test keeps the flood from running down forever.
            if (!inField(cell) || cell.second < bottomRow - 1) continue;
            if (present.count(cell) || !open.insert(cell).second) continue;
            for (auto next : packing.around(cell.first, cell.second)) stack.push_back(next);
        }
        std::vector<std::pair<int, int>> exposed;
        for (const auto& [cell, egg] : present) {
            // These stay in the map and go on blocking the flood.
            if (egg->kind == BallKind::Stone || egg->kind == BallKind::Fossil) continue;
            for (auto next : packing.around(cell.first, cell.second))
                if (open.count(next)) {
                    exposed.push_back(cell);
                    break;
                }
        }
        if (exposed.empty()) break;
        for (auto cell : exposed) present.erase(cell);
    }
    std::vector<const PlacedEgg*> left;
    for (const auto& [cell, egg] : present)
        if (egg->kind != BallKind::Stone && egg->kind != BallKind::Fossil) left.push_back(egg);
    return left;
}

}  // namespace stagetest
