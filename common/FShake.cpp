#include "common/FShake.h"

#include <cmath>
#include <cstdlib>

#include "engine/Node.h"
#include "engine/Random.h"

namespace {

// A draw of the game's random source scaled to [0, 1): it yields 0 .. 2^31 - 1.
constexpr float kRandScale = 1.0f / 2147483648.0f;

float unitRand() { return static_cast<float>(engine::Random::shared().next()) * kRandScale; }

}  // namespace

float fgRangeRand(float lo, float hi) {
    const float value = lo + (hi - lo) * unitRand();
    // The generator's top 64 values round to 2^31 in float, and the sum may round up: keep hi itself out.
    return (hi > lo && value >= hi) ? std::nextafter(hi, lo) : value;
}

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
    // -s + 2s x u: each in [-s, +s), dx drawn first.
    const float dx = fgRangeRand(-strengthX_, strengthX_);
    const float dy = fgRangeRand(-strengthY_, strengthY_);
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
