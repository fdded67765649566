#pragma once
// The scene-graph node.
//
// Geometry: `position` is where the node's anchor point sits in the parent's space. A child's position is
// measured from the bottom-left corner of its parent's content box, whatever the parent's anchor.
// node→parent = translate(position) · rotate(clockwise degrees) · scale(sx, sy) · translate(−anchor × contentSize).
//
// Children are kept sorted by (local z-order, order of arrival). Drawing walks them in that order (negative z
// before the parent, the rest after it); touch priority is the reverse of drawing order.
//
// Lifetime: a parent retains its children. Removing a child "with clean-up" (the default) stops its actions,
// timers and updates and removes its listeners, for the whole subtree; without clean-up they are only paused
// while it is detached.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class Scene;
class Renderer;
class EventListener;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // Most-derived class name, for scene dumps and tests. Game classes override it with their own name.
    virtual const char* getClassName() const { return "Node"; }

    // --- Geometry -------------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Anchor in units of the content size; not clamped (a pivot may lie outside the node).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Uniform scale; with different x and y scales this is the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, positive turns clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Axis-aligned box of the content rectangle after the node→parent transform, in the parent's space.
    // Children are not included.
    Rect getBoundingBox() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // Same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;

    // --- Look -----------------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Own opacity 0..255. Children multiply it in only when this node cascades opacity.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // Colour multiplies the picture; white leaves it unchanged.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Identity -------------------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- Hierarchy ------------------------------------------------------------------------------------
    // Adding to a running parent enters the child at once (its onEnter runs inside addChild).
    // Adding null is a logged no-op.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);

    // First child with that tag in child order, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In child order: (z, arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Rank among siblings with the same z; higher arrived later.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- Lifecycle ------------------------------------------------------------------------------------
    // onEnter: overrides do their work and call Node::onEnter, which enters every child, then marks this node
    // running and resumes its actions, updates and listeners. onExit pauses this node, then exits children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and updates and drops listeners of this node and its whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Actions --------------------------------------------------------------------------------------
    // Starts an action on this node; it is first stepped in the next frame. Returns the action.
    Action* runAction(Action* action);
    // Stops this node's own actions (children keep theirs); pending callbacks in them never run.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions attached to this node (running or paused), not counting children's.
    size_t getNumberOfRunningActions() const;

    // --- Scheduling -----------------------------------------------------------------------------------
    // update(dt) runs once per frame from the next scheduler tick until unscheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isScheduledUpdate() const;
    virtual void update(float dt);

    using TimerCallback = std::function<void(float)>;
    // Timer every `interval` seconds (0 = every frame), `repeat` extra times after the first (-1 = forever),
    // first fire after `delay`. The key names it for unscheduling.
    void schedule(TimerCallback callback, float interval, int repeat, float delay, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    // Removes the update and every timer of this node. Actions keep running.
    void unscheduleAllCallbacks();

    // Freezes this node only (not its children): actions, updates, timers and listeners.
    virtual void pause();
    // Undoes pause(): everything continues where it stopped.
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- Drawing --------------------------------------------------------------------------------------
    // Walks this subtree in drawing order. `parentTransform` maps the parent's space to the world.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws this node alone; `transform` maps node space to the world. Plain nodes draw nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // Opaque user pointer for game code.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

protected:
    Node();
    ~Node() override;

    // Recomputes displayed opacity/colour from the parent and pushes them to cascading children.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    void sortChildrenIfNeeded() const;

private:
    void insertChild(Node* child, int z, int tag);
    void detachChild(Node* child, bool cleanup);
    void markChildrenDirty() const;
    // Sorts the children of every node under these roots that waits for it, as a walk of the whole tree
    // through getChildren() would, at the cost of the nodes that changed (for the event dispatcher).
    static void sortWaitingChildrenUnder(const std::vector<Node*>& roots);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_, displayedColor_;
    bool cascadeColor_ = false;

    int tag_ = INVALID_TAG;
    std::string name_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    mutable int waitingSlot_ = -1;  // place in the list of nodes whose children wait for a sort, or -1

    bool running_ = false;
    bool paused_ = false;
    void* userData_ = nullptr;

    friend class Director;
    friend class EventDispatcher;
};

}  // namespace engine
