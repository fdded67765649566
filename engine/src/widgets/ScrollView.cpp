/*
 * Shows a window onto a larger container node that is moved by dragging or by timed scrolling.
 * Children added to the view go into the container, whose position is the scroll offset shared by
 * touches, percentages and size changes. A touch that begins inside stops a running scroll, and
 * later moves shift the container within clampedOffset's limits. Drawing is clipped to the view's
 * box if clipping_ is set.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
constexpr int kAutoScrollTag = 0x5C7011;
}

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    if (!Node::init()) return false;
    container_ = Node::create();
    container_->setAnchorPoint(Vec2());
    Node::addChild(container_, 0, INVALID_TAG);  // the base call: the overrides below forward to the container
    auto* listener = EventListenerTouchOneByOne::create();
    // Buttons inside the view are asked first (they are drawn above it); the view takes what they leave.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ScrollView::addChild(Node* child) { container_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { container_->addChild(child, localZOrder, tag); }

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The container exists only after init, while the size may be set earlier. Passing its current
    // size through again enlarges it to fill a bigger view and brings the offset back within
    // range.
    if (container_) setInnerContainerSize(container_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // The container is kept at least as large as the view, so the scroll range computed from the
    // two sizes does not turn negative.
    container_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    container_->setPosition(clampedOffset(container_->getPosition()));
}

const Size& ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

// Limits an offset so that the container covers the view. A view 100 wide over a container 300
// wide allows x from -200 to 0. The min with zero keeps the lower bound from exceeding the upper,
// which std::clamp requires.
Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    float minX = std::min(0.f, view.width - inner.width), minY = std::min(0.f, view.height - inner.height);
    return Vec2(std::clamp(offset.x, minX, 0.f), std::clamp(offset.y, minY, 0.f));
}

void ScrollView::scrollToPercentHorizontal(float percent, float duration, bool attenuated) {
    float range = container_->getContentSize().width - getContentSize().width;
    Vec2 target(-std::clamp(percent, 0.f, 100.f) / 100.f * range, container_->getPositionY());
    // The earlier scroll has to stop first, or it would go on moving the container against the new
    // target.
    container_->stopActionByTag(kAutoScrollTag);
    if (duration <= 0.f) {
        container_->setPosition(target);
        return;
    }
    // Only the position along this axis is meant to change; the other coordinate of the target is
    // the one read at the start.
    ActionInterval* move = MoveTo::create(duration, target);
    if (attenuated) move = EaseSineOut::create(move);
    // The tag goes on the outermost action, the one actually run, so that stopActionByTag can find
    // it.
    move->setTag(kAutoScrollTag);
    container_->runAction(move);
}

void ScrollView::scrollToPercentVertical(float percent, float duration, bool attenuated) {
    // 0 percent shows the container's top.
    float range = container_->getContentSize().height - getContentSize().height;
    // Y points up, so the top shows at the lowest offset. With a range of 200, 0 percent gives
    // -200, 25 percent gives -150 and 100 percent gives 0.
    Vec2 target(container_->getPositionX(), -range + std::clamp(percent, 0.f, 100.f) / 100.f * range);
    container_->stopActionByTag(kAutoScrollTag);
    if (duration <= 0.f) {
        container_->setPosition(target);
        return;
    }
    ActionInterval* move = MoveTo::create(duration, target);
    if (attenuated) move = EaseSineOut::create(move);
    move->setTag(kAutoScrollTag);
    container_->runAction(move);
}

float ScrollView::getScrolledPercentHorizontal() const {
    float range = container_->getContentSize().width - getContentSize().width;
    // The offset is zero or negative, hence the sign; with nothing to scroll the answer is 0 and
    // no division takes place.
    return range > 0.f ? -container_->getPositionX() / range * 100.f : 0.f;
}

bool ScrollView::isShownAndActive() const {
    if (!touchEnabled_ || isPaused() || !isRunning()) return false;
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool ScrollView::touchBegan(Touch* touch) {
    // Returning false declines the touch, so no moves of it reach this view.
    if (!isShownAndActive() || direction_ == Direction::NONE) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(Vec2(), getContentSize()).containsPoint(local)) return false;
    // The finger takes over from a timed scroll still running, which would otherwise pull against
    // the drag.
    container_->stopActionByTag(kAutoScrollTag);
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    // The drag in the view's own axes, so a scaled or rotated view scrolls under the finger.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    // The locked axis is cleared after the conversion, so the lock follows the view's axes and not
    // the screen's.
    if (direction_ == Direction::HORIZONTAL) delta.y = 0.f;
    if (direction_ == Direction::VERTICAL) delta.x = 0.f;
    container_->setPosition(clampedOffset(container_->getPosition() + delta));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The clip is needed in world space, so the view's own transform is applied here. Node::visit
    // still gets the parent's transform, as it does for an unclipped view.
    AffineTransform toWorld = parentTransform * getNodeToParentTransform();
    renderer.pushClip(toWorld.applyToRect(Rect(Vec2(), getContentSize())));
    Node::visit(renderer, parentTransform);
    // Each pushed clip has to be popped, or it would also cut off whatever is drawn after this
    // view.
    renderer.popClip();
}

}  // namespace engine
