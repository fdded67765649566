#pragma once
// Timed actions.
//
// Timing: an action started in frame N is first stepped in frame N+1; each step adds that frame's dt to the
// elapsed time (kept in double); the action completes in the first step where elapsed >= duration - 1e-6.
// At 1/60 s per frame, 0.2 s takes exactly 12 frames. A zero-duration action completes on its first step.
//
// Moves (MoveBy, MoveTo, JumpBy, JumpTo) are incremental: each step adds the change since the previous step to
// wherever the node is now, so concurrent moves and direct setPosition calls compose.
//
// Stopping: stop() runs when an action completes naturally (and when a Sequence moves past a child or a finite
// Repeat restarts its child). An action removed from outside (stopAllActions, stopAction, clean-up) is dropped
// without its stop() hook, leaving the target wherever it was.

#include <algorithm>
#include <memory>

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Deep copy, not started, bound to no target.
    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Natural end of the action (see the header comment).
    virtual void stop();
    // Advances by dt seconds of this action's time.
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    friend class ActionManager;
    bool attached_ = false;  // owned by a node's action list
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.f;
};

// An action over time; subclass it for custom effects (override startWithTarget, update(t), stop, clone).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    bool isFirstStep() const { return firstTick_; }
    ActionInterval* clone() const override = 0;

protected:
    // An action whose elapsed time reaches its duration within this is complete.
    static constexpr double kCompletionTolerance = 1e-6;
    // The two halves of step(): adds dt to the elapsed time and tells whether that completes the action (then
    // it is done); the progress step() applies at an elapsed time short of complete.
    bool advance(float dt) {
        elapsed_ = firstTick_ ? dt : elapsed_ + dt;
        firstTick_ = false;
        const double duration = duration_;
        const bool finished = elapsed_ >= duration - kCompletionTolerance;
        if (finished) done_ = true;
        return finished;
    }
    float progressAt(double elapsed) const {
        const double duration = duration_;
        return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
    }
    double elapsed_ = 0.0;
    bool firstTick_ = true;
    bool done_ = false;
};

// An action that happens at once (on its first step).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace engine
