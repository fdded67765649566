#pragma once
// The stomp puzzle's own rules, free of any drawing: which stage file a level plays, the grid rules of a
// stage board, the bullets it deals (the designed queue first, then the colour pool), Mama's stomp every N
// shots with her mood meter, and the one end a stage comes to.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/GameTypes.h"
#include "board/BallKinds.h"
#include "board/BoardRules.h"
#include "engine/Math.h"

namespace PuzzleRules {

inline constexpr float kEggScale = 1.15f;
inline constexpr float kComboWindow = 2.5f;
inline constexpr float kStompSeconds = 0.15f;
inline constexpr float kMeterSeconds = 0.15f;
// Kinds from stone up never start a group.
inline constexpr BallColor kFirstInertKind = BallKind::Stone;
// Kinds above this never join the colour pool.
inline constexpr BallColor kLastPoolKind = BallKind::Rainbow;

// The stage a level plays: the level reduced to 1..stageCount (stageCount, 30 / 21 / 12, when it divides).
int stageNumber(int level, int stageCount);
// "hard_" for hard, "normal_" for normal, "easy_" for anything else.
const char* filePrefix(EndlessMode difficulty);
// "easy_stage_01.tmx" and so on.
std::string stageFileName(EndlessMode difficulty, int level, int stageCount);

// The cell of a stage board from the egg picture's content size: × 1.15, then width × 0.95, height × 0.91.
engine::Size cellSize(engine::Size eggPicture);

// The column rules: a landing against other eggs reaches column 9 (8 on an offset row), a landing at the
// ceiling and re-indexing reach 10 (9); columns count from the play field's left edge, rounded down.
ColumnRule landingColumns();
ColumnRule indexColumns();

}  // namespace PuzzleRules

// The searches of a stage board: a group is held by the current top row (which a stomp lowers), a stone
// never starts a group, combos last 2.5 s and the ninth arms no dynamite.
class PuzzleBoardRules : public BoardRules {
public:
    int ceilingRow() const override { return topRow_; }
    // The row under the stage's top edge, which each stomp lowers.
    int topRow() const { return topRow_; }
    void setTopRow(int row) { topRow_ = row; }
    bool formsGroup(BallColor kind) const override { return kind < PuzzleRules::kFirstInertKind; }
    ColumnRule landingColumns() const override { return PuzzleRules::landingColumns(); }
    ColumnRule indexColumns() const override { return PuzzleRules::indexColumns(); }
    float comboWindow() const override { return PuzzleRules::kComboWindow; }
    bool comboArmsDynamite() const override { return false; }

private:
    int topRow_ = 0;
};

// The eggs a stage deals: the designed queue ("holder") from its front, then uniform draws from the colour
// pool, the distinct plain and special kinds still on the board.
class BulletSupply {
public:
    void setQueue(std::vector<BallColor> queue) { queue_ = std::move(queue); }
    // The pool from the kinds on the board, in board order, each kind once; stones and fossils never join.
    void rebuildPool(const std::vector<BallColor>& kindsOnBoard);

    // A bullet during play: none while the pool is empty (the board holds nothing to match).
    std::optional<BallColor> next(const std::function<int()>& draw);
    // The first eggs of a stage: as `next`, but a stage without pool or queue deals red rather than nothing.
    BallColor first(const std::function<int()>& draw);

    const std::vector<BallColor>& queue() const { return queue_; }
    const std::vector<BallColor>& pool() const { return pool_; }

private:
    BallColor take(const std::function<int()>& draw);

    std::vector<BallColor> queue_;
    size_t queueFront_ = 0;
    std::vector<BallColor> pool_;
};

// Mama's stomp: every N-th shot the wall steps one row down; the shot before, the board starts shaking; the
// mood meter fills towards the stomp and empties with it. An interval of 0 never stomps; with 0 or 1 the
// meter stays empty.
class StompSchedule {
public:
    explicit StompSchedule(int interval = 0) : interval_(interval) {}

    struct Shot {
        bool startShaking = false;  // one shot before the stomp
        bool stomp = false;
        float meter = 0.f;  // percent, 0..100
    };
    // One counted shot (a void shot is not counted).
    Shot countShot();

    int interval() const { return interval_; }
    int shotsSinceStomp() const { return shots_; }
    // The meter for a count of shots since the last stomp.
    float meterFor(int shots) const;

private:
    int interval_;
    int shots_ = 0;
};

// A stage comes to one end only: cleared or lost, never both, and from then on no touch is taken, whatever
// resumes or movement ends later. Before it, input is on only between the intro and the end, and off while
// a stomp moves the wall.
class StagePlay {
public:
    enum class End { None, Cleared, Lost };

    // Returns false (and changes nothing) when the stage has ended already.
    bool end(End how);
    End ended() const { return end_; }
    bool isOver() const { return end_ != End::None; }

    void enableInput() { inputEnabled_ = true; }
    void disableInput() { inputEnabled_ = false; }
    bool acceptsInput() const { return inputEnabled_ && end_ == End::None; }

private:
    End end_ = End::None;
    bool inputEnabled_ = false;
};
