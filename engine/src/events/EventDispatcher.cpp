/*
 * Delivers key, touch and custom events to listeners bound to scene nodes, front-most node first.
 * Adding a listener puts it in an owning list and in a per-node index, and removal has to take it
 * out of both. A dispatch builds its own ordered list of retained listeners and checks each one
 * again just before its handler runs, because an earlier handler may have removed, disabled or
 * paused it. A touch is offered in that order only when it begins; its later phases go to the
 * listeners that claimed it. Nodes are held as plain pointers, so a node's listeners must be
 * removed before it is destroyed.
 */
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

struct EventDispatcher::Impl {
    std::vector<RefPtr<EventListener>> listeners;  // in order of registration
    // Index into listeners, without ownership. The keys are dereferenced when listeners are put in
    // order, so they must point to living nodes.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    std::unordered_set<const Node*> pausedNodes;
    struct TouchState {
        Touch touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;  // in priority order
    };
    std::map<int, TouchState> touches;
    std::unordered_set<int> heldKeys;

    // Looks at the listener's own node only: pausing an ancestor does not make a listener inactive
    // here.
    bool isActive(const EventListener* listener) const {
        const Node* node = listener->node_;
        return listener->registered_ && listener->enabled_ && node && node->isRunning() && !pausedNodes.count(node);
    }

    // Every listener bound to a node of the running scenes, highest priority (drawn last) first. Only the
    // listeners' nodes are placed: the tree is not walked, but its children wait sorted as after a walk.
    template <class L>
    std::vector<RefPtr<L>> inPriorityOrder() const {
        const std::vector<Node*> roots = Director::getInstance()->rootsInDrawOrder();
        Node::sortWaitingChildrenUnder(roots);
        // Points at the vectors inside byNode, so nothing may change the index until the result
        // has been filled.
        std::vector<std::pair<std::vector<int64_t>, const std::vector<EventListener*>*>> placed;
        for (const auto& [node, bound] : byNode) {
            std::vector<int64_t> place;
            if (placeInDrawOrder(node, roots, place)) placed.emplace_back(std::move(place), &bound);
        }
        // Vectors compare element by element, and the descending order puts the node drawn last in
        // front. Listeners of one node keep the order in which they were added.
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<RefPtr<L>> result;
        for (const auto& entry : placed) {
            for (EventListener* listener : *entry.second) {
                if (auto* typed = dynamic_cast<L*>(listener)) result.emplace_back(typed);
            }
        }
        return result;
    }

    // The node's place in drawing order as a key that compares like it (children before their parent while
    // their z is negative, after it otherwise): the root's index, then 2 × the index of each node among its
    // siblings from the root down, then 2 × (number of negative-z children) - 1 for the node itself. False
    // when the node is in none of the roots' trees.
    static bool placeInDrawOrder(const Node* node, const std::vector<Node*>& roots, std::vector<int64_t>& place) {
        const Node* top = node;
        while (top->getParent()) top = top->getParent();
        auto root = std::find(roots.begin(), roots.end(), top);
        if (root == roots.end()) return false;
        const std::vector<Node*>& own = node->getChildren();
        // The count stops at the first child whose z is not negative, so it relies on the children
        // being sorted by z. With z values -1, 0 and 5 it is 1, and the node's own 1 falls between
        // its children's 0, 2 and 4.
        int64_t negative = 0;
        while (negative < static_cast<int64_t>(own.size()) && own[static_cast<size_t>(negative)]->getLocalZOrder() < 0) ++negative;
        place.push_back(2 * negative - 1);
        for (const Node* n = node; n->getParent(); n = n->getParent()) {
            const std::vector<Node*>& siblings = n->getParent()->getChildren();
            place.push_back(2 * (std::find(siblings.begin(), siblings.end(), n) - siblings.begin()));
        }
        place.push_back(root - roots.begin());
        // The key was collected from the node upwards, but the root has to be compared first. A
        // childless node at index 1 under the first root gives {0, 2, -1}; if its sibling at index
        // 0 has a negative z, the root itself gives {0, 1} and so is drawn before it.
        std::reverse(place.begin(), place.end());
        return true;
    }

    // Cuts the tie to the node but leaves the entry in listeners, which the caller must erase. The
    // cleared fields make isActive false for copies that a running dispatch still holds.
    void unlink(EventListener* listener) {
        listener->registered_ = false;
        auto it = byNode.find(listener->node_);
        if (it != byNode.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) byNode.erase(it);
        }
        // Cleared last, because node_ is the key for the index look-up above.
        listener->node_ = nullptr;
    }
};

// Listeners can outlive the dispatcher through other references; resetting them lets them be added
// again and leaves them no pointer to a node.
EventDispatcher::~EventDispatcher() {
    if (impl_) {
        for (auto& listener : impl_->listeners) {
            listener->registered_ = false;
            listener->node_ = nullptr;
        }
    }
    delete impl_;
}

// Allocates the state on first need. Methods that can answer without it test impl_ themselves
// instead of calling this.
EventDispatcher::Impl* EventDispatcher::impl() const {
    if (!impl_) impl_ = new Impl();
    return impl_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("engine", "addEventListenerWithSceneGraphPriority: null listener or node ignored");
        return;
    }
    // The flag belongs to the listener, so it can be bound to just one node at a time, across all
    // dispatchers.
    if (listener->registered_) {
        log("engine", "addEventListenerWithSceneGraphPriority: listener already added; ignored");
        return;
    }
    listener->registered_ = true;
    listener->node_ = node;
    impl()->listeners.emplace_back(listener);
    impl()->byNode[node].push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    Impl* d = impl();
    RefPtr<EventListener> dropped(listener);  // destroyed last: its handlers' captures may come back here
    d->unlink(listener);
    // Dispatch works on its own retained copies, so the list can change under it.
    std::erase_if(d->listeners, [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!impl_) return;
    Impl* d = impl_;
    auto it = d->byNode.find(node);
    // The pause mark goes even when the node has no listeners; otherwise a later node at the same
    // address would start out paused.
    d->pausedNodes.erase(node);
    if (it == d->byNode.end()) return;
    // Destroyed last, once the lists are consistent: their handlers' captures may come back here.
    std::vector<RefPtr<EventListener>> dropped(it->second.begin(), it->second.end());
    // unlink erases the node's index entry together with its last listener, so the loop runs over
    // the copy and not over it->second.
    for (const RefPtr<EventListener>& listener : dropped) d->unlink(listener.get());
    std::erase_if(d->listeners, [](const RefPtr<EventListener>& l) { return !l->registered_; });
}

// The mark is a set entry and not a count, so one resume undoes several pauses. It also covers
// listeners added to the node later.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    if (node) impl()->pausedNodes.insert(node);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    if (impl_) impl_->pausedNodes.erase(node);
}

bool EventDispatcher::isPausedForTarget(Node* node) const { return impl_ && impl_->pausedNodes.count(node); }

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* data) {
    if (!impl_) return;
    Impl* d = impl_;
    EventCustom event(eventName, data);
    for (const auto& listener : d->inPriorityOrder<EventListenerCustom>()) {
        if (listener->name_ != eventName || !d->isActive(listener.get()) || !listener->callback_) continue;
        // Calling a copy keeps the function object alive if the handler replaces the one in the
        // listener.
        auto callback = listener->callback_;
        callback(&event);
        if (event.isStopped()) break;
    }
}

// The pointers are not retained: they are good only while registration or another reference keeps
// the listeners alive.
std::vector<EventListenerTouchOneByOne*> EventDispatcher::touchListenersInPriorityOrder() const {
    std::vector<EventListenerTouchOneByOne*> result;
    if (!impl_) return result;
    for (const auto& listener : impl_->inPriorityOrder<EventListenerTouchOneByOne>()) {
        if (impl_->isActive(listener.get())) result.push_back(listener.get());
    }
    return result;
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    Impl* d = impl();
    // Held keys are recorded before the touchEnabled_ check, so isKeyPressed keeps up while input
    // is off. That flag silences key handlers as well as touch handlers.
    if (pressed) {
        d->heldKeys.insert(static_cast<int>(key));
    } else {
        d->heldKeys.erase(static_cast<int>(key));
    }
    if (!touchEnabled_) return;
    Event event;
    for (const auto& listener : d->inPriorityOrder<EventListenerKeyboard>()) {
        if (!d->isActive(listener.get())) continue;
        auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

bool EventDispatcher::isKeyPressed(KeyCode key) const {
    return impl_ != nullptr && impl_->heldKeys.count(static_cast<int>(key)) > 0;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    Impl* d = impl();
    if (phase == TouchPhase::Began) {
        Impl::TouchState& state = d->touches[id];
        state.claimers.clear();
        state.touch.setTouchInfo(id, location, true);
        // With input off, the touch stays on record without claimers, so its later phases reach no
        // listener even if input comes back meanwhile.
        if (!touchEnabled_) return;
        Touch touch = state.touch;
        Event event;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
        for (const auto& listener : d->inPriorityOrder<EventListenerTouchOneByOne>()) {
            if (!d->isActive(listener.get()) || !listener->onTouchBegan) continue;
            auto began = listener->onTouchBegan;
            // Returning false passes the touch on. If A declines, B claims and swallows, and C
            // lies behind them, C is never asked and later phases go to B alone.
            if (!began(&touch, &event)) continue;
            claimers.push_back(listener);
            if (listener->swallow_ || event.isStopped()) break;
        }
        // The handlers may have started another touch with this id; keep the newest state.
        d->touches[id].claimers = std::move(claimers);
        return;
    }

    auto it = d->touches.find(id);
    // A move or end whose start was not recorded is ignored.
    if (it == d->touches.end()) return;
    it->second.touch.setTouchInfo(id, location, false);
    Touch touch = it->second.touch;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = it->second.claimers;
    // Erased before the handlers run, so a new touch that a handler begins with the same id is not
    // deleted afterwards. The touch and its claimers were copied out for this reason.
    if (phase != TouchPhase::Moved) d->touches.erase(it);
    if (!touchEnabled_) return;
    Event event;
    for (const auto& listener : claimers) {
        if (!d->isActive(listener.get())) continue;
        std::function<void(Touch*, Event*)> handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                                                      : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                                                   : listener->onTouchCancelled;
        if (handler) handler(&touch, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
