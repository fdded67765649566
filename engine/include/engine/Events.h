#pragma once
// Touch, key and custom events.
//
// Listeners are bound to a node: they are active only while the node is running and not paused, and they go
// when the node is cleaned up or destroyed. Touch priority follows drawing order: the node drawn last is asked
// first (higher z first; equal z, later arrival first; a child with z >= 0 before its parent; a negative-z
// child after it). A one-by-one listener whose onTouchBegan returns true claims the touch: only it receives
// that touch's moved/ended/cancelled; with swallowing on, listeners below it never see the touch.
// Key events go to the active keyboard listeners in the same order (the node drawn last first) until one
// stops the event's propagation: an overlay's back key is taken before the screen under it sees the key.
// Custom events reach every active listener of that name synchronously, before dispatch returns.

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

// Where a touch is in its life: down, moving, up, or taken away (the window lost it).
enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Node;

class Touch {
public:
    int getId() const { return id_; }
    // Design points, origin bottom-left of the visible area.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }

    // For backends and tests.
    void setTouchInfo(int id, Vec2 location, bool starting);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
private:
    bool stopped_ = false;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* data = nullptr) : name_(std::move(name)), data_(data) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return data_; }
private:
    std::string name_;
    void* data_;
};

// The keys a game may react to; every other key is Unknown. Escape is also the phone's back key.
enum class KeyCode { Unknown, Escape, Enter, Space, Left, Right, Up, Down, P };

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }

protected:
    EventListener() = default;
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() = default;
    friend class EventDispatcher;
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    // A handler that takes the key calls event->stopPropagation(): listeners below then do not see it.
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() = default;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return name_; }

private:
    EventListenerCustom() = default;
    friend class EventDispatcher;
    std::string name_;
    std::function<void(EventCustom*)> callback_;
};

class EventDispatcher {
public:
    // Binds the listener to the node (retains the listener). A listener added during a dispatch first sees
    // the next event.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    // Not recursive: only this node's listeners.
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    bool isPausedForTarget(Node* node) const;

    void dispatchCustomEvent(const std::string& eventName, void* data = nullptr);

    // Backends and tests feed touches through these (the director queues them to the start of a frame).
    using TouchPhase = engine::TouchPhase;
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);

    // Backends and tests feed keys through this (the director queues them with the touches). Auto-repeat is
    // not a new press: a backend sends one press and one release.
    void dispatchKey(KeyCode key, bool pressed);
    // Whether the key is held down now, whoever took its press (kept while input is off, too).
    bool isKeyPressed(KeyCode key) const;

    // Input switch for touches and keys (off during scene transitions).
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // The touch listeners of the running scene in the order they would be asked (first = highest priority).
    std::vector<EventListenerTouchOneByOne*> touchListenersInPriorityOrder() const;

    ~EventDispatcher();

private:
    struct Impl;
    Impl* impl() const;
    mutable Impl* impl_ = nullptr;
    bool touchEnabled_ = true;
};

}  // namespace engine
