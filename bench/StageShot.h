#pragma once
// The heaviest landing of a stage board, for its benchmark: a shot of the kind of the largest group (among
// the eggs below `belowRow`), in a free cell under that group's lowest egg, aimed outside the timing.

#include <climits>
#include <vector>

#include "board/BallSprite.h"
#include "board/BoardLayer.h"

namespace bench {

struct StageShot {
    BallColor kind = 0;
    int column = 0, row = 0;
    float addition = 0.f;
    engine::Vec2 at;

    static StageShot atLargestGroup(BoardCore& core, int belowRow = INT_MAX) {
        StageShot shot;
        std::vector<BoardEgg*> largest;
        for (BoardEgg* egg : core.list().eggs()) {
            if (egg->row() >= belowRow) continue;
            std::vector<BoardEgg*> group = core.getListCluster(*egg, true, true);
            if (group.size() > largest.size()) largest = std::move(group);
        }
        if (largest.empty()) return shot;
        BoardEgg* lowest = largest.front();
        for (BoardEgg* egg : largest) {
            if (egg->eggPosition().y < lowest->eggPosition().y) lowest = egg;
        }
        const GridGeometry& g = core.geometry();
        shot.row = lowest->row() - 1;
        shot.addition = core.getAdditionFromBall(*lowest, shot.row);
        // Under-left, or under-right when that cell is taken.
        shot.column = g.columnOf(lowest->eggPosition().x - 1.f, shot.addition);
        if (core.checkIsExistIndex(shot.column, shot.row)) {
            shot.column = g.columnOf(lowest->eggPosition().x + 1.f, shot.addition);
        }
        shot.at = {g.columnX(shot.column, shot.addition), lowest->eggPosition().y - g.rowPitch};
        shot.kind = lowest->getBallColor();
        return shot;
    }

    // The egg in the slingshot lands there (the timed part).
    void land(BoardLayer& board) const {
        BallSprite* egg = board.getActiveBall();
        egg->setNewType(kind);
        egg->setAddition(addition);
        egg->setPosition(at);
        egg->setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
        board.snapActiveBall();
    }
};

}  // namespace bench
