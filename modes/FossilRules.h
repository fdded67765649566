#pragma once
// The fossil challenge's own rules, free of any drawing: which stage file a stored stage plays, Mama's clock
// with its low-time warning and meter, the wall's creep on panic and when it halts, the bonus of a cleared
// stage, how the stored stage advances, and the one way the fragment comes free.

#include <string>

#include "state/GameTypes.h"
#include "modes/PuzzleRules.h"
#include "state/FossilStages.h"

namespace FossilRules {

using FossilStages::kAllDone;
using FossilStages::kLastStage;
// Rows of random eggs stacked above a stage's wall, so the wall can step or creep down without a gap.
inline constexpr int kExtraRows = 18;
inline constexpr int kEggsPerExtraRow = 10;
// A group is held when one of its eggs sits this high (the rows above the screen hold the rest).
inline constexpr int kAnchoredRow = 21;
inline constexpr float kStompSeconds = 0.1f;
inline constexpr float kFragmentScale = 2.f * 1.1f;
inline constexpr float kFragmentGlowScale = 1.075f;
// The anchor's fall lasts this much longer than a loose egg's from the same height.
inline constexpr float kAnchorFallStretch = 1.25f;
inline constexpr int kFragmentTag = 40;

// "Fossil/Fosil_stage_01.tmx" and so on (the folder's files are spelled so); a stage below 1 plays the first.
std::string stageFileName(int stage);

// Panic is difficulty 1; every other difficulty is strategic (Mama stomps, the wall never creeps).
bool isPanic(EndlessMode difficulty);
// Seconds between two of Mama's stomps: 40 on strategic, 20 on any other difficulty.
float clockPeriod(EndlessMode difficulty);
// Points per second the wall creeps down on panic, by stage band.
float creepSpeed(int stage);
// Points added to the shown score by a cleared stage: 500, 1000, 2000 for stages 1, 2, 3, then repeating.
int clearBonus(int stage);
// The stored stage after clearing `stage`: one more, never above 46.
int stageAfterClear(int stage);

using FossilStages::glowFrameName;

}  // namespace FossilRules

// Mama's clock: from the first shot it runs down over its period; at a sixth of the period left she warns
// once, and when it runs out she stomps (on strategic) and it starts again full.
class FossilClock {
public:
    explicit FossilClock(float period) : period_(period), left_(period) {}

    struct Tick {
        bool warn = false;     // the low-time warning: Mama's sound and balloon
        bool expired = false;  // the stomp's moment; the clock is full again
        float meter = 100.f;   // percent of the period left, after this tick
    };
    Tick step(float dt);

    float period() const { return period_; }
    double left() const { return left_; }
    bool isWarningArmed() const { return warningArmed_; }

private:
    float period_;
    double left_;
    bool warningArmed_ = true;
};

// Whether the wall's eggs are re-indexed (and, on panic, moved down) this frame. The first shot and each stomp
// set it, the end of a stomp's movement and the start of the danger countdown clear it; on panic every frame
// with no egg on the danger line sets it again once the first shot has been made, so the wall halts exactly
// while the countdown runs.
class WallCreep {
public:
    WallCreep(EndlessMode difficulty, int stage);

    void onFirstShot() { creeping_ = true; }
    void onStompStarted() { creeping_ = true; }
    void onStompEnded() { creeping_ = false; }
    void onDangerStarted() { creeping_ = false; }
    // The end of a frame pass.
    void endOfPass(bool eggOnDangerLine, bool firstShotMade);

    bool isCreeping() const { return creeping_; }
    // How far every egg moves down this frame (0 when halted, and always on strategic).
    float drop(float dt) const { return creeping_ && panic_ ? speed_ * dt : 0.f; }
    float speed() const { return speed_; }

private:
    bool panic_;
    float speed_;
    bool creeping_ = false;
};

// The fragment's anchor comes free once: by its fall, or by any other way the egg leaves the wall (a blast,
// a group break). Only the first counts.
class AnchorRelease {
public:
    enum class How { None, Fell, Removed };
    // True the first time only.
    bool release(How how);
    How how() const { return how_; }
    bool isReleased() const { return how_ != How::None; }

private:
    How how_ = How::None;
};

// The searches of a fossil board: a group is held by the rows above the screen (a fixed row, whatever the
// stomps do to the top row), and every kind, stones too, groups with its own kind.
class FossilBoardRules : public PuzzleBoardRules {
public:
    int ceilingRow() const override { return FossilRules::kAnchoredRow; }
    bool formsGroup(BallColor kind) const override { (void)kind; return true; }
};
