/*
 * Turns row numbers, hit counts and random draws into speeds and delays, and steps countdowns that
 * lose dt on each step and are loaded again when they run out or are triggered.
 */
#include "modes/EndlessRules.h"

#include <algorithm>

#include "board/GridGeometry.h"

namespace EndlessRules {

float wallSpeed(int lowestRow, int fastRow, int slowRow, float baseSpeed, float currentSpeed) {
    if (lowestRow >= fastRow) return 8.f * baseSpeed;
    if (lowestRow <= slowRow) return baseSpeed;
    return currentSpeed;
}

int topUpRow(float deviceScale) { return roundHalfAway(25.f * std::max(1.f, deviceScale)); }

// Hits 0 to 4 give 135, 210, 285, 360 and 435; from the fifth hit 75 × hits is past 350 and the
// speed stays at 485.
float visitorSpeed(int hits) { return 75 * hits < 350 ? 135.f + 75.f * static_cast<float>(hits) : 485.f; }

float nextShakeDelay(int randomNumber) { return static_cast<float>(randomNumber % 100 + 90) / 10.f; }

}  // namespace EndlessRules

bool ShakeClock::step(float dt, const std::function<int()>& draw) {
    left_ -= dt;
    if (left_ >= 0.f) return false;
    left_ = EndlessRules::nextShakeDelay(draw());
    return true;
}

EndlessTimers::Step EndlessTimers::step(float dt, const std::function<int()>& draw) {
    Step out;
    out.shakeEggs = shake_.step(dt, draw);
    visitorTimer_ -= dt;
    // warned_ keeps the warning to one step of each round; the launch below clears it for the
    // next.
    if (visitorTimer_ <= EndlessRules::kVisitorWarning && !warned_) {
        warned_ = true;
        out.warnVisitor = true;
    }
    if (visitorTimer_ <= 0.f) {
        warned_ = false;
        visitorTimer_ = EndlessRules::kVisitorPeriod;
        out.launchVisitor = true;
    }
    return out;
}

bool RopeCountdown::step(float dt) {
    if (!pending_) return false;
    left_ -= dt;
    return left_ <= 0.f;
}

bool RopeCountdown::touched() {
    if (pending_) return false;
    pending_ = true;
    left_ = EndlessRules::kRopeCountdown;
    return true;
}
