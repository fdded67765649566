/*
 * Implements the tree of nodes that makes up a scene. A parent holds a reference to each child,
 * passes enter, exit and cleanup calls down, and hands its opacity and colour on where cascading
 * is enabled. Children are appended at once but sorted lazily, by z order and then by arrival,
 * when someone next asks for them. Transforms are computed from position, scale, rotation and
 * anchor on every request, and nothing is cached. Actions, timers and event listeners live in the
 * director's services, keyed by the node, so both cleanup and destruction withdraw them there.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actions/ActionManager.h"
#include "core/Scheduler.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// Every call gives a larger number, so no two nodes tie when siblings are sorted.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

ActionManager* actions() { return Director::getInstance()->getActionManager(); }
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

namespace {
// Nodes that were marked unsorted since they last entered this list (some are sorted by now). Main thread
// only; never destroyed, so nodes that outlive static destruction can still leave it.
std::vector<const engine::Node*>& waitingForSort() {
    static auto* nodes = new std::vector<const engine::Node*>();
    return *nodes;
}
}  // namespace

Node::Node() = default;

void Node::markChildrenDirty() const {
    childrenDirty_ = true;
    // A node is listed once at most. waitingSlot_ holds its index in the list, or a negative
    // number when it is not listed, so it can leave without a search.
    if (waitingSlot_ >= 0) return;
    std::vector<const Node*>& waiting = waitingForSort();
    waitingSlot_ = static_cast<int>(waiting.size());
    waiting.push_back(this);
}

// Sorts the listed nodes that belong to the given roots. Entries already sorted elsewhere are
// dropped, and nodes in trees outside the roots stay listed for a later call.
void Node::sortWaitingChildrenUnder(const std::vector<Node*>& roots) {
    std::vector<const Node*>& waiting = waitingForSort();
    // Backwards, so the last entry moved into a freed place has been seen already.
    for (size_t i = waiting.size(); i-- > 0;) {
        const Node* node = waiting[i];
        if (node->childrenDirty_) {
            const Node* top = node;
            while (top->parent_) top = top->parent_;
            if (std::find(roots.begin(), roots.end(), top) == roots.end()) continue;
            node->sortChildrenIfNeeded();
        }
        // The last entry fills the gap, so nothing else has to shift: removing B from A, B, C
        // moves C to slot 1. When the node is itself the last entry it is written over itself,
        // which is why its own slot is reset to -1 only afterwards.
        waiting[i] = waiting.back();
        waiting[i]->waitingSlot_ = static_cast<int>(i);
        waiting.pop_back();
        node->waitingSlot_ = -1;
    }
}

Node::~Node() {
    // Leaves the sorting list by the same move of the last entry, since a later pass would
    // otherwise follow a pointer to a destroyed node.
    if (waitingSlot_ >= 0) {
        std::vector<const Node*>& waiting = waitingForSort();
        const auto slot = static_cast<size_t>(waitingSlot_);
        waiting[slot] = waiting.back();
        waiting[slot]->waitingSlot_ = waitingSlot_;
        waiting.pop_back();
    }
    // The services know this node by its address, so its entries have to go before the memory
    // does.
    actions()->removeAllActionsFromTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    dispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // A child can outlive its parent if someone else holds a reference, so its link upwards is
        // cut before the release.
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    auto* node = new Node();
    return createdOrNull(node, node->init());
}

bool Node::init() { return true; }

// --- Geometry -----------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    // Clockwise rotation: the local up vector (0, 1) turns towards +x.
    float c = 1.f, s = 0.f;
    // Without rotation the sine and cosine stay exactly 0 and 1, which spares the trigonometry and
    // its rounding.
    if (rotation_ != 0.f) {
        double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        c = static_cast<float>(std::cos(radians));
        s = static_cast<float>(std::sin(radians));
    }
    AffineTransform t;
    // At 90 degrees c is 0 and s is 1, so with scale 1 the up vector (0, 1) becomes (1, 0).
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    Vec2 pivot = getAnchorPointInPoints();
    // Shifts the result so that the anchor lands on the position. With position (100, 50), pivot
    // (10, 20) and scale 2 the offset is (80, 10), and the pivot maps to (80 + 20, 10 + 40), which
    // is the position again.
    t.tx = position_.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = position_.y - (t.b * pivot.x + t.d * pivot.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform is applied first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The AR variants measure from the anchor point instead of the node's origin, so the anchor
    // offset is added on the way out and subtracted on the way in.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates and covers the node's own content size; children
    // that reach beyond it are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- Look ---------------------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // A parent that does not cascade counts as fully opaque, so the node then shows its own
    // opacity.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Multiplies the two as fractions of 255, rounding down: 128 under a parent of 128 gives 64.
    // The product is computed as int, so it does not overflow a byte.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Switching cascading off gives the children a neutral 255, which brings back their own
    // opacity.
    uint8_t toChildren = enabled ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(toChildren);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled like opacity: 200 under a parent value of 100 gives 78, and white
    // leaves the colour unchanged.
    displayedColor_.r = static_cast<uint8_t>(color_.r * parentColor.r / 255);
    displayedColor_.g = static_cast<uint8_t>(color_.g * parentColor.g / 255);
    displayedColor_.b = static_cast<uint8_t>(color_.b * parentColor.b / 255);
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    // White is the neutral factor, so switching off returns the children to their own colours.
    Color3B toChildren = enabled ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(toChildren);
}

// --- Hierarchy ----------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("engine", "addChild: null child ignored (parent %s)", getClassName());
        return;
    }
    // A child has to be removed from its old parent first; it is not moved over silently.
    if (child->parent_) {
        log("engine", "addChild: %s already has a parent; ignored", child->getClassName());
        return;
    }
    // The walk starts at this node, so adding a node to itself is caught as well. A loop in the
    // tree would make every walk up to the root endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            log("engine", "addChild: %s would become its own descendant; ignored", child->getClassName());
            return;
        }
    }
    insertChild(child, localZOrder, tag);
    // A child added to a running parent is entered right away. Otherwise it waits for the parent's
    // own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z, int tag) {
    // This reference belongs to the parent and is given back in detachChild or in the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    // Sorting is put off, so adding many children in a row costs one sort at the next access.
    markChildrenDirty();
    // The child takes on the parent's look immediately, before it is entered.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
}

Node* Node::getChildByTag(int tag) const {
    // The search follows the sorted order, so among children with the same tag the lowest in
    // drawing order is returned.
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // Sorts even though the method is const. The reference returned is to the live list, so
    // callers that run game code while looping have to copy it first, as the lifecycle methods
    // below do.
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // std::sort does not keep the order of equal elements, so arrival breaks the tie: of two
    // children with z 0, the one added first is drawn first.
    std::sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        if (l->localZOrder_ != r->localZOrder_) return l->localZOrder_ < r->localZOrder_;
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::removeChild(Node* child, bool cleanup) {
    // Requests for null or for another parent's child are ignored without a message.
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("engine", "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The copy holds references, because exit and cleanup callbacks may change the list or release
    // siblings. A child that has left in the meantime is skipped by the parent check.
    std::vector<RefPtr<Node>> doomed(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : doomed) {
        if (child->parent_ == this) detachChild(child.get(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Callbacks may drop the last other reference, and the child is still used after them.
    RefPtr<Node> keep(child);
    if (child->running_) {
        // The child exits and is cleaned up while still attached, so its callbacks can reach the
        // parent and the scene.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit or cleanup may already have detached it (game code is free to do so).
    if (child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // Erasing leaves the others in order, so no new sort is needed.
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // Takes back what the child inherited, so that it shows its own opacity and colour once
    // detached.
    if (cascadeOpacity_) child->updateDisplayedOpacity(255);
    if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
    // Gives back the reference taken in insertChild.
    child->release();
}

void Node::setLocalZOrder(int z) {
    // Setting the same value keeps the node's place among its siblings.
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A re-ordered node counts as the latest arrival among its new equal-z siblings.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_) parent_->markChildrenDirty();
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null if the topmost node is not a scene, as in a tree that has not been attached yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- Lifecycle ----------------------------------------------------------------------------------------

void Node::onEnter() {
    // A child's onEnter may add siblings (this node is not running yet, so addChild does not enter them):
    // keep going until every child has been entered once.
    std::vector<RefPtr<Node>> entered;
    // Each round takes a fresh copy of the children, and the loop ends after a round in which
    // nobody was entered.
    bool enteredSome = true;
    while (enteredSome) {
        enteredSome = false;
        std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
        for (const RefPtr<Node>& child : children) {
            // Skips children that an earlier sibling's onEnter has removed, and those already
            // running.
            if (child->parent_ != this || child->running_) continue;
            // Stops a child from being entered twice if its own onEnter did not leave it running.
            if (std::find(entered.begin(), entered.end(), child) != entered.end()) continue;
            entered.push_back(child);
            child->onEnter();
            enteredSome = true;
        }
    }
    // Set after the children have entered, because addChild enters a new child itself once this is
    // true.
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    // A copy with references, since a callback may add or remove siblings. Children added
    // meanwhile are not in it and are not called from here.
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // into a tree that is leaving.
    running_ = false;
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    // Withdraws this node from all three services and then does the same down the tree, whether or
    // not the children are running.
    actions()->removeAllActionsFromTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    dispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this) child->cleanup();
    }
}

// --- Actions ------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("engine", "runAction: null action ignored (%s)", getClassName());
        return nullptr;
    }
    actions()->addAction(action, this);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
    // An action started on another node is left alone.
    if (action && action->getOriginalTarget() == this) actions()->removeAction(action);
}
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- Scheduling ---------------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduler()->scheduleUpdate(this); }
void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }
bool Node::isScheduledUpdate() const { return scheduler()->isScheduledUpdate(this); }
void Node::update(float) {}

void Node::schedule(TimerCallback callback, float interval, int repeat, float delay, const std::string& key) {
    scheduler()->schedule(this, std::move(callback), interval, repeat, delay, key);
}
void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, -1, 0.f, key);
}
void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // The waiting time goes in as the delay, with an interval and a repeat count of zero.
    schedule(std::move(callback), 0.f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { scheduler()->unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    // The flag and the listener pause apply to this node alone; the children are not touched.
    paused_ = true;
    dispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    dispatcher()->resumeEventListenersForTarget(this);
}

// --- Drawing ------------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hiding a node hides its whole subtree, since the children are reached only from here.
    if (!visible_) return;
    AffineTransform transform = parentTransform * getNodeToParentTransform();
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    // Children with negative z are drawn behind the node itself and the rest in front. With z
    // values -1, 0 and 3 the order is -1, the node, 0, 3. The list is sorted, so the second loop
    // carries on where the first one stopped.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) children[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children.size(); ++i) children[i]->visit(renderer, transform);
}

// A plain node draws nothing itself and serves to group and move its children.
void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
