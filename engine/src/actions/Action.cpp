/*
 * Gives actions their default behaviour: a plain action counts as done at once and its steps do
 * nothing, while interval and instant actions keep a done flag that startWithTarget clears, so one
 * object can be started again.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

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
    const bool finished = advance(dt);
    // The last update gets exactly 1, whatever the size of the frame step.
    update(finished ? 1.f : progressAt(elapsed_));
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
