/*
 * Keeps one entry per target, holding that target's actions in slots, with a map beside the list
 * for finding an entry by node. Removal has two stages: detachSlot empties a slot and unlinks an
 * entry that has no live action left, then compact erases the empty places once the outermost
 * IterationGuard ends. Until then nothing is erased, so a step may add or remove actions while
 * update walks the lists by index.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    if (action->attached_) {
        log("engine", "runAction: this action already runs on a node; run a clone instead");
        return;
    }
    Entry* entry = findEntry(target);
    if (!entry) {
        // Entries live on the heap, so growing this list during update leaves references to
        // existing entries valid.
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        byTarget_[target] = entry;
    }
    action->attached_ = true;
    entry->slots.push_back(Slot{RefPtr<Action>(action), frameStamp_});
    ++entry->live;
    // Runs last, when the slot is already linked and counted, so lookups and removals made from
    // inside the start find the action.
    action->startWithTarget(target);
}

// Callers hold an IterationGuard. The action is released on return, after the entry is unlinked,
// so an action its destructor adds to an emptied target gets a new entry.
void ActionManager::detachSlot(Entry& entry, Slot& slot) {
    if (!slot.action) return;
    slot.action->attached_ = false;
    --entry.live;
    needsCompaction_ = true;
    // Clearing the slot may destroy the action; it is already unlinked.
    RefPtr<Action> dropped = std::move(slot.action);
    slot.action = nullptr;
    if (entry.live == 0) {
        byTarget_.erase(entry.target);
        entry.target = nullptr;
    }
}

// Releasing an action can run arbitrary destructors (a callback's captured references) that come back
// here; the guard keeps the lists in place until the outermost call is done.
class ActionManager::IterationGuard {
public:
    explicit IterationGuard(ActionManager& manager) : manager_(manager) { ++manager_.iterating_; }
    ~IterationGuard() {
        // If a step inside update removes an action, the depth goes 1, 2, 1 and nothing is erased;
        // update's own guard brings it to 0 and compacts.
        if (--manager_.iterating_ == 0) manager_.compact();
    }

private:
    ActionManager& manager_;
};

void ActionManager::removeAction(Action* action) {
    if (!action || !action->attached_) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    IterationGuard guard(*this);
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action.get() == action) {
            detachSlot(*entry, entry->slots[i]);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    IterationGuard guard(*this);
    // Detaching the last live action clears the entry's target, which ends the loop.
    for (size_t i = 0; i < entry->slots.size() && entry->target; ++i) detachSlot(*entry, entry->slots[i]);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    IterationGuard guard(*this);
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action && entry->slots[i].action->getTag() == tag) {
            detachSlot(*entry, entry->slots[i]);
            break;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag) return slot.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry ? entry->live : 0;
}

void ActionManager::update(float dt) {
    IterationGuard guard(*this);
    // Entries and slots added during the loop are appended; indices stay valid.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (!entry.target) continue;
        RefPtr<Node> keepTarget(entry.target);
        for (size_t j = 0; j < entry.slots.size(); ++j) {
            // Checked before each slot because the previous step may have paused, stopped or
            // emptied the target.
            if (!entry.target || !entry.target->isRunning() || entry.target->isPaused()) break;
            // An action added under stamp 7 is passed over while the stamp is 7 and first stepped
            // at 8, so the stamp must rise between updates.
            if (!entry.slots[j].action || entry.slots[j].addedStamp >= frameStamp_) continue;
            RefPtr<Action> keepAction = entry.slots[j].action;
            keepAction->step(dt);
            // The step may have removed the action (stopAllActions, clean-up) or the whole entry.
            if (!keepAction->attached_ || !keepAction->isDone()) continue;
            keepAction->stop();
            // stop() may itself remove the action, so its attachment is checked again before
            // detaching.
            if (keepAction->attached_ && entry.target) {
                for (size_t k = 0; k < entry.slots.size(); ++k) {
                    if (entry.slots[k].action == keepAction) {
                        detachSlot(entry, entry.slots[k]);
                        break;
                    }
                }
            }
        }
    }
}

void ActionManager::compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    for (auto& entry : entries_) {
        // Every slot without an action was counted off `live`: a full entry has nothing to drop.
        if (entry->live == entry->slots.size()) continue;
        std::erase_if(entry->slots, [](const Slot& slot) { return !slot.action; });
    }
    // detachSlot already took these entries out of byTarget_, so the map keeps no pointer to what
    // is freed here.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->target == nullptr; });
}

}  // namespace engine
