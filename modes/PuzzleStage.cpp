/*
 * Reads a stage from its tile map and works out where its eggs stand on a board. fromMap() gathers
 * the settings and the eggs without knowing the screen; StageLayout::place() then takes that
 * result with the board's measures and derives the field's edges, each egg's cell and the ceiling.
 * The two lists of eggs run in the same order, so an index in one fits the other.
 */
#include "modes/PuzzleStage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/GridGeometry.h"
#include "engine/TmxMapInfo.h"
#include "engine/Value.h"

namespace {

constexpr unsigned kTileIdMask = 0x1FFFFFFFu;  // the horizontal, vertical and diagonal flip bits off
// An egg's centre from its tile object's corner: half a 37-point tile across, a whole tile up.
constexpr float kCentreX = 18.5f;
constexpr float kCentreY = 37.f;
constexpr float kStandardHeight = 667.f;

bool has(const engine::ValueMap& map, const char* key) { return map.find(key) != map.end(); }

// The end of the text counts as a last comma. Without that clamp, a search that finds nothing
// would wrap `start` back to 0 and the loop would never finish.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        // An empty entry (a trailing comma) names nothing.
        if (comma > start) parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// Settings may be spread over several objects. Holder lists are joined in object order, while for
// the other values a later object replaces an earlier one. Within one object the number of "balls"
// entries overrides "BallNumbers". An "addition" counts by being there, whatever its value.
StageTop readTop(const engine::ValueVector& objects) {
    StageTop top;
    for (const engine::Value& value : objects) {
        const engine::ValueMap& object = value.asValueMap();
        if (has(object, "addition")) top.offsetCeiling = true;
        if (has(object, "BallNumbers")) top.kindsInPlay = engine::valueAt(object, "BallNumbers").asInt();
        if (has(object, "balls")) {
            const std::vector<std::string> entries = splitCommas(engine::valueAt(object, "balls").asString());
            top.kindsInPlay = static_cast<int>(entries.size());
            top.balls.clear();
            for (const std::string& entry : entries) top.balls.push_back(std::atoi(entry.c_str()));
        }
        if (has(object, "holder")) {
            const std::vector<BallColor> more = PuzzleStage::parseHolder(engine::valueAt(object, "holder").asString());
            top.holder.insert(top.holder.end(), more.begin(), more.end());
        }
        if (has(object, "stepFall")) top.stepFall = engine::valueAt(object, "stepFall").asInt();
    }
    return top;
}

}  // namespace

// The flip bits sit above the id in the same number: 2147483653 is tile 5 with the top bit set,
// and must find the same picture as plain 5.
unsigned PuzzleStage::tileId(const std::string& gidText) {
    const unsigned long raw = std::strtoul(gidText.c_str(), nullptr, 10);
    return static_cast<unsigned>(raw & kTileIdMask);
}

std::vector<BallColor> PuzzleStage::parseHolder(const std::string& text) {
    std::vector<BallColor> kinds;
    for (const std::string& code : splitCommas(text)) kinds.push_back(ballKindForStageCode(code));
    return kinds;
}

PuzzleStage PuzzleStage::fromMap(const engine::TmxMapInfo& map) {
    PuzzleStage stage;
    stage.mapSize = map.getMapSizeInPoints();
    if (const engine::TMXObjectGroup* top = map.getObjectGroup("Top")) stage.top = readTop(top->getObjects());
    const engine::TMXObjectGroup* balls = map.getObjectGroup("Balls");
    // The settings from "Top" are already read, so a map without eggs still returns them.
    if (balls == nullptr) return stage;
    for (const engine::Value& value : balls->getObjects()) {
        const engine::ValueMap& object = value.asValueMap();
        const unsigned id = tileId(engine::valueAt(object, "gid").asString());
        if (id == 0) continue;
        const engine::ValueMap& tile = map.getPropertiesForGID(id);
        if (!has(tile, "fileName")) continue;
        StageEgg egg;
        egg.picture = engine::valueAt(tile, "fileName").asString();
        egg.kind = ballKindForPicture(egg.picture);
        egg.corner = {engine::valueAt(object, "x").asFloat(), engine::valueAt(object, "y").asFloat()};
        // Only the key's presence is tested here and for the anchor; the value is not read.
        egg.offsetRow = has(object, "addition");
        egg.anchor = has(object, "anchor");
        stage.eggs.push_back(egg);
    }
    return stage;
}

// Centres the map on the layer: a 333-point map on a 375-point layer gives edges at 21 and 354. An
// egg's x is moved to the middle of its column, but its y stays as the map has it, and the row is
// only an index beside it.
StageLayout StageLayout::place(const PuzzleStage& stage, const Measures& m) {
    StageLayout layout;
    const float inset = (m.layerWidth - stage.mapSize.width) * 0.5f;
    layout.leftEdge = inset;
    layout.rightEdge = m.layerWidth - inset;
    const float csf = m.contentScale > 0.f ? m.contentScale : 1.f;
    const float cellWidth = m.cell.width;
    const float cellHeight = m.cell.height;
    // An offset row is shifted by the cell width in whole file pixels, converted to whole points.
    const float offset = std::trunc(std::trunc(cellWidth) / csf);
    // Holds only until an egg sets the ceiling below. Unlike the eggs' offset it is not cut to
    // whole points: a cell width of 41.8 at content scale 2 gives 20.9 here and 20 there.
    layout.ceilingAddition = stage.top.offsetCeiling ? cellWidth / csf : 0.f;
    // A device scale of 1.2 lifts the eggs by about 133.4 points; scales below 1 lift nothing.
    const float lift = (std::max(1.f, m.deviceScale) - 1.f) * kStandardHeight;

    layout.topEdge = 0.f;
    for (const StageEgg& stageEgg : stage.eggs) {
        Egg egg;
        egg.addition = stageEgg.offsetRow ? offset : 0.f;
        const float x = stageEgg.corner.x + kCentreX;
        const float y = stageEgg.corner.y + kCentreY + lift;
        // With the left edge at 21, a cell width of 40 and no offset, a centre at 83 gives 1.55
        // and so column 1, whose middle is at 81. The offset is taken off first, or a shifted egg
        // could count into the next column.
        egg.column = cellWidth > 0.f ? static_cast<int>(std::floor((x - egg.addition - layout.leftEdge) / cellWidth)) : 0;
        egg.row = cellHeight > 0.f ? roundHalfAway(y / cellHeight) : 0;
        egg.position = {layout.leftEdge + egg.addition + static_cast<float>(egg.column) * cellWidth + 0.5f * cellWidth, y};
        const float upperEdge = y + 0.5f * m.eggHeight;
        // The highest egg decides both the ceiling's height and its offset, so eggs landing there
        // line up with its row. Among equally high eggs the first one counts.
        if (upperEdge > layout.topEdge) {
            layout.topEdge = upperEdge;
            layout.ceilingAddition = egg.addition;
        }
        layout.eggs.push_back(egg);
    }
    // Half a cell below the ceiling is about the centre of the highest egg: an edge at 234 with
    // cells 36 high gives row 6.
    layout.topRow = cellHeight > 0.f ? roundHalfAway((layout.topEdge - 0.5f * cellHeight) / cellHeight) : 0;
    return layout;
}
