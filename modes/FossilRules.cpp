/*
 * Supplies the numbers of a fossil stage and the small state machines that pace it. The namespace
 * functions depend on nothing but the stage or difficulty passed in. The clock, the creep and the
 * anchor release do keep state, which the caller advances, and they answer with values and flags,
 * leaving sounds and movement to that caller.
 */
#include "modes/FossilRules.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// A clock step lands on its mark within this much (1/60 s steps do not add up exactly).
constexpr double kClockSlack = 1e-6;

struct CreepBand {
    int firstStage;
    float pointsPerSecond;
};
// From the last band whose first stage is reached.
constexpr std::array<CreepBand, 3> kCreepBands = {{{1, 2.5f}, {15, 3.5f}, {30, 3.0f}}};

// By stage modulo 3.
constexpr std::array<int, 3> kClearBonus = {2000, 500, 1000};

}  // namespace

namespace FossilRules {

std::string stageFileName(int stage) {
    char name[64];
    std::snprintf(name, sizeof name, "Fossil/Fosil_stage_%02d.tmx", std::max(stage, 1));
    return name;
}

bool isPanic(EndlessMode difficulty) { return difficulty == EndlessMode::Normal; }

float clockPeriod(EndlessMode difficulty) { return difficulty == EndlessMode::Easy ? 40.f : 20.f; }

// The loop keeps the last band that matches, so the bands must stay in ascending order: stage 20
// reaches 1 and 15 but not 30 and gets 3.5. A stage below 1 keeps the first band's speed.
float creepSpeed(int stage) {
    float speed = kCreepBands.front().pointsPerSecond;
    for (const CreepBand& band : kCreepBands) {
        if (stage >= band.firstStage) speed = band.pointsPerSecond;
    }
    return speed;
}

int clearBonus(int stage) {
    const int n = static_cast<int>(kClearBonus.size());
    // The second modulo keeps the index in 0 to 2 for negative stages too: -1 gives -1, then 2.
    return kClearBonus[static_cast<size_t>(((stage % n) + n) % n)];
}

int stageAfterClear(int stage) { return std::min(stage + 1, kAllDone); }

}  // namespace FossilRules

// With a 40 s period the warning falls due at about 6.67 s left. Expiry is tested first, so one
// long step past both marks reports only the expiry, and the overshoot is dropped because the
// clock restarts at its full period.
FossilClock::Tick FossilClock::step(float dt) {
    Tick tick;
    left_ -= dt;
    if (left_ <= period_ / 6.0 + kClockSlack) {
        if (left_ <= kClockSlack) {
            tick.expired = true;
            warningArmed_ = true;
            left_ = period_;
            tick.meter = 100.f;
            return tick;
        }
        if (warningArmed_) {
            tick.warn = true;
            warningArmed_ = false;
        }
    }
    tick.meter = period_ > 0.f ? static_cast<float>(left_ / period_ * 100.0) : 0.f;
    return tick;
}

WallCreep::WallCreep(EndlessMode difficulty, int stage)
    : panic_(FossilRules::isPanic(difficulty)), speed_(FossilRules::creepSpeed(stage)) {}

// This can only switch the creep on; halting is left to the stomp and danger events.
void WallCreep::endOfPass(bool eggOnDangerLine, bool firstShotMade) {
    if (panic_ && !eggOnDangerLine && firstShotMade) creeping_ = true;
}

bool AnchorRelease::release(How how) {
    if (how_ != How::None || how == How::None) return false;
    how_ = how;
    return true;
}
