// Sequence, Spawn, Repeat and RepeatForever: actions made of actions.
#include <algorithm>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

// A child completes when the parent's time reaches its end within this tolerance. It grows with the
// duration because progress arrives as a float fraction of it.
double completionTolerance(double duration) { return 1e-6 + duration * 1e-6; }

// Checks the whole list before retaining anything, so a null entry leaves no count raised. An
// action listed twice is retained twice, which matches releaseAll() releasing once per entry. An
// empty list passes and gives a composite of zero length.
bool retainAll(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("engine", "%s: null action in the list; nothing created", what);
            return false;
        }
    }
    for (FiniteTimeAction* action : actions) action->retain();
    return true;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->release();
    actions.clear();
}

// The copies are handed over as clone() returns them. The create() that receives the list adds the
// composite's own retain, so nothing is retained here.
template <class T>
std::vector<FiniteTimeAction*> cloneAll(const std::vector<T*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const T* action : actions) copies.push_back(action->clone());
    return copies;
}

}  // namespace

// --- Sequence -----------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!retainAll(actions, "Sequence")) return nullptr;
    auto* sequence = new Sequence();
    double total = 0.0;
    // ends_ holds running totals: durations 1, 0 and 2 give ends 1, 1 and 3. They are summed as
    // doubles so that update() compares against ends with little rounding, although the total
    // passed on is a float.
    for (FiniteTimeAction* action : actions) {
        total += action->getDuration();
        sequence->ends_.push_back(total);
    }
    sequence->actions_ = actions;
    sequence->initWithDuration(static_cast<float>(total));
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() { releaseAll(actions_); }

Sequence* Sequence::clone() const { return create(cloneAll(actions_)); }

// Children are not started here. update() starts each one when its turn comes, so a child that
// reads the target's position or scale on starting sees what the previous child left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Completed children were already stopped in update(), which also cleared currentStarted_.
    // That leaves just a child caught in mid-run to be stopped here.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const bool final = t >= 1.f;
    const double time = static_cast<double>(t) * duration_;
    const double tolerance = completionTolerance(duration_);
    // Every child whose end has been reached completes in this step, instant ones included, even when an
    // earlier child removed the target.
    while (current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_];
        if (!currentStarted_) {
            child->startWithTarget(target_);
            currentStarted_ = true;
        }
        // With durations 1 and 2, t = 0.5 gives time 1.5: the first child completes, then the
        // second starts and gets (1.5 - 1) / 2 = 0.25 in the same call.
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        const double end = ends_[current_];
        // final completes the remaining children whatever rounding did to the ends, so a long
        // frame that jumps to t = 1 still runs each of them once with exactly 1.
        if (final || time >= end - tolerance) {
            child->update(1.f);
            child->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        const double length = end - start;
        // An easing curve may pass a t below 0, which puts time before the end of a zero-length
        // first child. The length check avoids a division by zero there.
        child->update(length > 0.0 ? static_cast<float>((time - start) / length) : 1.f);
        break;
    }
}

// --- Spawn --------------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!retainAll(actions, "Spawn")) return nullptr;
    auto* spawn = new Spawn();
    float longest = 0.f;
    // The longest child sets the length; shorter ones finish early and are marked in finished_. An
    // empty list gives length 0.
    for (FiniteTimeAction* action : actions) longest = std::max(longest, action->getDuration());
    spawn->actions_ = actions;
    spawn->finished_.assign(actions.size(), false);
    spawn->initWithDuration(longest);
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() { releaseAll(actions_); }

Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the marks of an earlier run, since a repeating parent starts the same instance again.
    // All children start at once, in list order, so their starting values are read before any of
    // them has been updated.
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* child : actions_) child->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Setting the mark here as well makes a second stop() do nothing until the next start.
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
}

void Spawn::update(float t) {
    const bool final = t >= 1.f;
    const double time = static_cast<double>(t) * duration_;
    const double tolerance = completionTolerance(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i];
        const double length = child->getDuration();
        // With children of 1 and 2 seconds, t = 0.25 gives time 0.5 and progress 0.5 and 0.25. At
        // t = 0.5 the first child completes while the second gets 0.5.
        if (final || time >= length - tolerance) {
            // Marked before the child runs: if its update leads to stop() on this action, that
            // call skips the child, and the stop() below is the one it gets.
            finished_[i] = true;
            child->update(1.f);
            child->stop();
        } else {
            child->update(static_cast<float>(time / length));
        }
    }
}

// --- Repeat -------------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("engine", "Repeat: null action; nothing created");
        return nullptr;
    }
    auto* repeat = new Repeat();
    action->retain();
    repeat->inner_ = action;
    repeat->times_ = times;
    // Zero times gives a zero-length action that never starts, updates or stops the inner one; the
    // times_ checks below keep to that.
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // total_ counts completed loops and is also the index of the loop now running.
    total_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

// The inner action's stop() runs between loops; the last loop's comes with this one's.
void Repeat::stop() {
    if (times_ > 0 && total_ == times_) inner_->stop();
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    const bool final = t >= 1.f;
    const double loop = inner_->getDuration();
    const double time = static_cast<double>(t) * duration_;
    const double tolerance = completionTolerance(duration_);
    // For a 2 second action repeated 3 times, t = 0.75 gives time 4.5. The loops ending at 2 and 4
    // complete, each with its own update(1), and the third gets (4.5 - 4) / 2 = 0.25. Loops missed
    // in a long frame are therefore still run.
    while (total_ < times_) {
        const double loopEnd = (total_ + 1) * loop;
        if (final || time >= loopEnd - tolerance) {
            inner_->update(1.f);
            ++total_;
            // Leaves before the restart, so the target keeps the final state of the last loop.
            // total_ == times_ then tells stop() that the inner action still needs its stop().
            if (total_ == times_) break;
            inner_->stop();
            inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(loop > 0.0 ? static_cast<float>((time - total_ * loop) / loop) : 1.f);
        break;
    }
}

// --- RepeatForever ------------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("engine", "RepeatForever: null action; nothing created");
        return nullptr;
    }
    auto* forever = new RepeatForever();
    action->retain();
    forever->inner_ = action;
    // The duration is that of a single loop; the looping itself happens in step(), on the inner
    // action's own clock.
    forever->initWithDuration(action->getDuration());
    forever->autorelease();
    return forever;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The same inner instance restarts (startWithTarget, no stop(), no clone), carrying the time that ran past
// its end into the next loop. At most one restart per frame, so a zero-length inner action cannot spin.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (!inner_->isDone()) return;
    // Taken before the restart begins a new run. A 0.5 second loop that reached 0.53 restarts and
    // is stepped by 0.03, which keeps the rhythm independent of the frame rate.
    const double overshoot = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(target_);
    // A step that removed or paused the target carries nothing over (its callbacks must not run again).
    const bool targetActive = target_ && target_->isRunning() && !target_->isPaused();
    // An overshoot of a whole loop or more is dropped: after a 1.2 second frame on a 0.5 second
    // loop the new run begins at its start.
    if (targetActive && overshoot > 1e-9 && overshoot < inner_->getDuration()) {
        inner_->step(static_cast<float>(overshoot));
    }
}

DelayTime* DelayTime::create(float duration) {
    auto* delay = new DelayTime();
    delay->initWithDuration(duration);
    delay->autorelease();
    return delay;
}
DelayTime* DelayTime::clone() const { return create(duration_); }
// Changes nothing on the target; the duration alone holds back what follows in a Sequence.
void DelayTime::update(float) {}

}  // namespace engine
