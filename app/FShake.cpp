/*
 * Shakes a node by moving it a random distance on both axes at each update of an interval action.
 * The previous offset is taken back before the new one is added, so movement from elsewhere is
 * kept and the shake does not drift. The last offset is shared between update and stop, which
 * takes it back at the end.
 */
#include "app/FShake.h"

#include <cstdlib>

#include "engine/Node.h"

namespace {

// rand() scaled to [0, 1): glibc's generator yields 0 .. 2^31 - 1.
constexpr float kRandScale = 1.0f / 2147483648.0f;

float unitRand() { return static_cast<float>(std::rand()) * kRandScale; }

}  // namespace

float fgRangeRand(float lo, float hi) { return lo + (hi - lo) * unitRand(); }

FShake* FShake::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

FShake* FShake::actionWithDuration(float duration, float strengthX, float strengthY) {
    FShake* shake = new FShake();
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->release();
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool FShake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void FShake::update(float) {
    if (target_ == nullptr) return;
    // Maps the random draw onto -strengthX_ to +strengthX_: with a strength of 5, a draw of 0.25
    // gives 10 * 0.25 - 5 = -2.5.
    const float dx = (2.f * strengthX_) * unitRand() - strengthX_;
    const float dy = (2.f * strengthY_) * unitRand() - strengthY_;
    const engine::Vec2 at = target_->getPosition();
    target_->setPosition(at.x - lastDisplacementX_ + dx, at.y - lastDisplacementY_ + dy);
    lastDisplacementX_ = dx;
    lastDisplacementY_ = dy;
}

void FShake::stop() {
    if (target_ != nullptr) {
        const engine::Vec2 at = target_->getPosition();
        target_->setPosition(at.x - lastDisplacementX_, at.y - lastDisplacementY_);
    }
    ActionInterval::stop();
}

FShake* FShake::clone() const { return actionWithDuration(duration_, strengthX_, strengthY_); }
