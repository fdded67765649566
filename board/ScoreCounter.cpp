/*
 * Runs the shown score up to the target; the caller keeps the shown number and passes it back each
 * time.
 */
#include "board/ScoreCounter.h"

#include <algorithm>

void ScoreCounter::addScore(int points, int shown) {
    clock_ = 0.f;
    target_ += points;
    const int gap = target_ - shown;
    // A gap of 100 gives steps of 5.
    step_ = gap < kSteps ? 1 : gap / kSteps;
}

int ScoreCounter::updateScore(float dt, int shown) {
    if (shown >= target_) return target_;
    clock_ += dt;
    if (clock_ >= kStepInterval) {
        clock_ = 0.f;
        return std::min(shown + step_, target_);
    }
    return shown;
}
