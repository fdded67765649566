#pragma once
// What the board's rules know of an egg on a wall: its kind, marking, grid cell and search flags, and where it
// is. The egg node (BallSprite) is one; tests use plain ones. Position changes are reported to the board
// list that holds the egg so its neighbour index stays true.

#include <cstdint>

#include "board/BallKinds.h"
#include "board/GridGeometry.h"
#include "engine/Math.h"

class BoardList;

class BoardEgg {
public:
    virtual ~BoardEgg();

    // Centre of the egg in board coordinates.
    virtual engine::Vec2 eggPosition() const = 0;
    virtual void setEggPosition(const engine::Vec2& position) = 0;

    // Plain fields: every frame reads them for every egg, so they are not virtual.
    bool getIsShooting() const { return isShooting_; }
    void setIsShooting(bool shooting) { isShooting_ = shooting; }
    bool getOnTop() const { return onTop_; }
    void setOnTop(bool onTop) { onTop_ = onTop; }
    engine::Vec2 getDirection() const { return direction_; }
    void setDirection(const engine::Vec2& direction) { direction_ = direction; }
    BallColor getBallColor() const { return ballColor_; }
    void setBallColor(BallColor kind) { ballColor_ = kind; }
    BallBonus getBallBonus() const { return ballBonus_; }
    float getAddition() const { return addition_; }
    void setAddition(float addition) { addition_ = addition; }
    engine::Vec2 getBeforeMoveUpPosition() const { return beforeMoveUpPosition_; }
    void setBeforeMoveUpPosition(const engine::Vec2& p) { beforeMoveUpPosition_ = p; }
    engine::Vec2 getMatrixIndex() const { return matrixIndex_; }
    bool getIsProcess() const { return isProcess_; }
    void setIsProcess(bool process) { isProcess_ = process; }
    bool getIsAddExplosive() const { return isAddExplosive_; }
    void setIsAddExplosive(bool explosive) { isAddExplosive_ = explosive; }
    bool getIsShaking() const { return isShaking_; }
    void setIsShaking(bool shaking) { isShaking_ = shaking; }
    bool getIsTarget() const { return isTarget_; }
    void setIsTarget(bool target) { isTarget_ = target; }

    // Stores the cell; the egg node also decides its visibility from the row.
    void setMatrixIndex(const engine::Vec2& cell);
    // Stores the marking only (the egg node adds its picture).
    void storeBallBonus(BallBonus bonus) { ballBonus_ = bonus; }

    int column() const { return static_cast<int>(matrixIndex_.x); }
    int row() const { return static_cast<int>(matrixIndex_.y); }
    bool sameCell(const BoardEgg& other) const {
        return column() == other.column() && row() == other.row();
    }

    // The cell the grid last worked out for the egg and what from: a moving wall keeps every egg's x and
    // shift, and its row for many frames, so most frames need no new one. Kept by BoardCore::snapToGrid, which
    // compares the inputs bit by bit (the same bits give the same cell).
    struct GridMemo {
        // Float bits of x, addition, grid left and egg width; rounding, last unshifted and shifted columns.
        uint32_t x = 0, addition = 0, left = 0, width = 0, rounding = ~0u, lastUnshifted = 0, lastShifted = 0;
        int column = 0;
        uint32_t pitch = 0;  // float bits
        RowSpan rows;        // at that pitch
    };
    GridMemo& gridMemo() const { return gridMemo_; }

    // Bookkeeping of the board list that holds the egg (one list at a time).
    BoardList* owningList() const { return list_; }
    uint64_t listSequence() const { return sequence_; }

protected:
    BoardEgg() = default;
    // The egg was moved to `position`: the list's neighbour index must be rebuilt before its next query.
    void positionChanged(const engine::Vec2& position);
    virtual void matrixIndexChanged() {}

private:
    friend class BoardList;

    bool isShooting_ = false;
    bool onTop_ = false;
    engine::Vec2 direction_;
    BallColor ballColor_ = 0;
    BallBonus ballBonus_ = 0;
    float addition_ = 0.f;
    engine::Vec2 beforeMoveUpPosition_;
    engine::Vec2 matrixIndex_;
    bool isProcess_ = false;
    bool isAddExplosive_ = false;
    bool isShaking_ = false;
    bool isTarget_ = false;

    BoardList* list_ = nullptr;
    uint64_t sequence_ = 0;
    mutable GridMemo gridMemo_;
};

// An egg that is nothing but its data: used by the searches' tests, probes and benchmarks.
class PlainEgg : public BoardEgg {
public:
    PlainEgg() = default;
    PlainEgg(BallColor kind, engine::Vec2 position) : position_(position) { setBallColor(kind); }
    engine::Vec2 eggPosition() const override { return position_; }
    void setEggPosition(const engine::Vec2& position) override {
        position_ = position;
        positionChanged(position_);
    }

private:
    engine::Vec2 position_;
};
