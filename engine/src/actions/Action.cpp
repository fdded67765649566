#include "engine/Action.h"

#include <algorithm>

namespace engine {
namespace {
// Completion tolerance: an action whose elapsed time reaches its duration within this is complete.
constexpr double kCompletionTolerance = 1e-6;
}  // namespace

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {}
void Action::step(float) {}
void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.f, duration);
    elapsed_ = 0.0;
    firstTick_ = true;
    done_ = false;
    return true;
}

bool ActionInterval::isDone() const { return done_; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = dt;
    } else {
        elapsed_ += dt;
    }
    double duration = duration_;
    bool finished = elapsed_ >= duration - kCompletionTolerance;
    float t = finished ? 1.f : static_cast<float>(std::clamp(elapsed_ / duration, 0.0, 1.0));
    if (finished) done_ = true;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace engine
