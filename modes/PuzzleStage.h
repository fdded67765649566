#pragma once
// A stage of the stomp puzzle as its tile map holds it, and where its eggs stand on a board, free of any
// drawing. The map is a Tiled file: an object group "Top" with the stage's settings and an object group
// "Balls" with one tile object per egg, whose tile names the egg's picture in its "fileName" property.

#include <string>
#include <vector>

#include "board/BallKinds.h"
#include "engine/Math.h"

namespace engine {
class TmxMapInfo;
}

struct StageTop {
    bool offsetCeiling = false;  // "addition": the ceiling row is an offset row (only matters without eggs)
    int kindsInPlay = 0;         // "BallNumbers", then the count of "balls" entries; no rule reads it
    std::vector<BallColor> balls;  // the "balls" entries (kind numbers), for the boards that deal from them
    std::vector<BallColor> holder;  // the designed bullet queue
    int stepFall = 0;               // the stomp interval
};

struct StageEgg {
    std::string picture;    // the tile's "fileName"
    BallColor kind = 0;     // from the picture
    engine::Vec2 corner;    // the object's bottom-left corner, points from the map's bottom-left
    bool offsetRow = false;  // the object's own "addition"
    bool anchor = false;     // the object's own "anchor": the egg a fossil fragment is fastened to
};

struct PuzzleStage {
    engine::Size mapSize;  // points
    StageTop top;
    std::vector<StageEgg> eggs;

    // Missing groups are skipped and missing settings keep their defaults; an object whose gid (decimal
    // text, flip bits masked) is 0 or whose tile has no "fileName" is left out.
    static PuzzleStage fromMap(const engine::TmxMapInfo& map);
    // A holder list, "red,blue,stone": codes as the kind table gives them, anything else red.
    static std::vector<BallColor> parseHolder(const std::string& text);
    // The tile id of an object's gid text: base 10, the three flip bits masked off; 0 when not a number.
    static unsigned tileId(const std::string& gidText);
};

// Where a stage's eggs stand on a board of a given width: the play field narrowed to the map, each egg put
// in its column, and the ceiling (the highest egg's upper edge, its row and its row's offset).
struct StageLayout {
    struct Egg {
        engine::Vec2 position;
        float addition = 0.f;
        int column = 0, row = 0;
    };
    float leftEdge = 0.f, rightEdge = 0.f;
    float topEdge = 0.f;
    float ceilingAddition = 0.f;
    int topRow = 0;
    std::vector<Egg> eggs;  // one per stage egg, in order

    struct Measures {
        float layerWidth = 375.f;
        engine::Size cell;          // the stage board's cell
        float eggHeight = 0.f;      // an egg's drawn height (its box at scale 1.15)
        float deviceScale = 1.f;    // taller screens lift the stage by the height they add
        float contentScale = 2.f;   // file pixels per point
    };
    static StageLayout place(const PuzzleStage& stage, const Measures& m);
};
