/*
 * Keeps one list of per-frame updates and one of timers, and walks both in tick(). Removal takes
 * two steps: the unschedule functions null an entry's target, and compact() erases nulled entries
 * once no tick is running, so indexes stay valid while callbacks change the lists. Entries carry
 * the frame stamp current when they were added and are skipped until it moves on, so
 * setFrameStamp() must advance between ticks.
 */
#include "core/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {
namespace {

bool isActive(const Node* node) { return node && node->isRunning() && !node->isPaused(); }

}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || isScheduledUpdate(target)) return;
    updates_.push_back(UpdateEntry{target, frameStamp_});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.target = nullptr;
    }
    if (!iterating_) compact();
}

bool Scheduler::isScheduledUpdate(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [target](const UpdateEntry& e) { return e.target == target; });
}

void Scheduler::schedule(Node* target, TimerCallback callback, float interval, int repeat, float delay,
                         const std::string& key) {
    if (!target || !callback) return;
    unschedule(target, key);
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeatsLeft = repeat < 0 ? -1 : repeat;
    timer->waitingForDelay = delay > 0.f;
    timer->addedStamp = frameStamp_;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& timer : timers_) {
        if (timer->target == target && timer->key == key) timer->target = nullptr;
    }
    if (!iterating_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->target == target && t->key == key; });
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    if (!target) return;
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.target = nullptr;
    }
    for (auto& timer : timers_) {
        if (timer->target == target) timer->target = nullptr;
    }
    if (!iterating_) compact();
}

void Scheduler::tick(float dt) {
    // A counter rather than a flag: a nested tick() must not compact lists the outer loop is still
    // indexing.
    ++iterating_;
    // Index access and a fresh size() are needed because update() may append to updates_ and
    // reallocate it.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Node* target = updates_[i].target;
        if (!isActive(target) || updates_[i].addedStamp >= frameStamp_) continue;
        RefPtr<Node> keep(target);
        target->update(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        std::shared_ptr<Timer> timer = timers_[i];
        if (!isActive(timer->target) || timer->addedStamp >= frameStamp_) continue;
        fire(*timer, dt);
    }
    --iterating_;
    if (!iterating_) compact();
}

// Fires at most once per frame; a long frame does not fire a timer several times.
void Scheduler::fire(Timer& timer, float dt) {
    constexpr double kTolerance = 1e-6;
    timer.elapsed += dt;
    double due = timer.waitingForDelay ? timer.delay : timer.interval;
    // The tolerance lets a sum of float steps that lands a hair below the due time still fire in
    // this frame.
    if (timer.elapsed < due - kTolerance) return;
    float firedDt = static_cast<float>(timer.elapsed);
    // The overshoot carries over: with interval 0.5 and steps of 0.2, the timer fires at 0.6 and
    // keeps 0.1. With interval 0 it fires once per tick and starts again from 0.
    timer.elapsed = due > 0.0 ? std::max(0.0, timer.elapsed - due) : 0.0;
    timer.waitingForDelay = false;
    // Tested before the decrement, so repeat 2 gives three fires: 2 to 1, 1 to 0, then the last.
    bool last = timer.repeatsLeft == 0;
    if (timer.repeatsLeft > 0) --timer.repeatsLeft;
    RefPtr<Node> keep(timer.target);
    TimerCallback callback = timer.callback;  // the callback may unschedule (and so replace) its own timer
    // Cleared before the callback, so isScheduled() is already false inside it and a timer
    // rescheduled there under the same key survives.
    if (last) timer.target = nullptr;
    callback(firedDt);
}

void Scheduler::compact() {
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.target == nullptr; });
    std::erase_if(timers_, [](const auto& t) { return t->target == nullptr; });
}

}  // namespace engine
