#pragma once
// Per-frame updates and timers of nodes.
//
// tick(dt) calls update(dt) of every node scheduled for updates, in the order they were scheduled, then
// fires timers in the order they were created. Anything scheduled during frame N first runs in frame N+1.
// A node that is not running or is paused is skipped; its timers keep their elapsed time.
// The scheduler does not own nodes: a node unschedules itself when it is cleaned up or destroyed. Each
// callback runs with its node retained.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using TimerCallback = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isScheduledUpdate(const Node* target) const;

    // `repeat` extra fires after the first (-1 = forever); the first fire comes after `delay` (or after
    // `interval` when delay is 0). A key already used by the node replaces that timer.
    void schedule(Node* target, TimerCallback callback, float interval, int repeat, float delay,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    // The update and every timer of the node.
    void unscheduleAllForTarget(Node* target);

    void setFrameStamp(uint64_t stamp) { frameStamp_ = stamp; }
    void tick(float dt);

private:
    struct UpdateEntry {
        Node* target = nullptr;  // null once unscheduled
        uint64_t addedStamp = 0;
    };
    struct Timer {
        Node* target = nullptr;  // null once unscheduled
        std::string key;
        TimerCallback callback;
        double interval = 0.0;
        double delay = 0.0;
        int repeatsLeft = 0;  // -1 forever
        bool waitingForDelay = false;
        double elapsed = 0.0;
        uint64_t addedStamp = 0;
    };

    void fire(Timer& timer, float dt);
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    uint64_t frameStamp_ = 0;
    int iterating_ = 0;
};

}  // namespace engine
