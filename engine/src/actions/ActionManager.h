#pragma once
// Runs every node's actions once per frame.
//
// Targets are stepped in the order in which they received their first (still attached) action; a target's
// actions in the order they were run. An action added during frame N is first stepped in frame N+1.
// A target is skipped while it is not running or is paused; its actions keep their elapsed time.
// The manager does not own targets: a node removes its own entry when it is cleaned up or destroyed. While
// an action steps, it and its target are retained, so game code may remove either from inside the step.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target (startWithTarget runs now; the first step comes next frame).
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Stamp of the frame now running; actions added under this stamp wait for a later one.
    void setFrameStamp(uint64_t stamp) { frameStamp_ = stamp; }
    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;  // null once removed
        uint64_t addedStamp = 0;
    };
    struct Entry {
        Node* target = nullptr;  // null once the target is gone
        std::vector<Slot> slots;
        size_t live = 0;
    };

    Entry* findEntry(const Node* target) const;
    void detachSlot(Entry& entry, Slot& slot);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    uint64_t frameStamp_ = 0;
    int iterating_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
