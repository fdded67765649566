#pragma once
// A scrolling window onto a larger inner container. Children added to the view go into the container; the
// view (its content size) clips them. Dragging moves the container, kept inside its bounds (no inertia, no
// bounce). scrollToPercentHorizontal(p) puts the container at x = −p/100 × (inner width − view width).

#include "engine/Node.h"

namespace engine {

class Touch;

class ScrollView : public Node {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create();
    bool init() override;
    const char* getClassName() const override { return "ScrollView"; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The visible window is the view's content size.
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return container_; }

    // Over `duration` seconds (0: at once), eased out when `attenuated`.
    void scrollToPercentHorizontal(float percent, float duration, bool attenuated);
    void scrollToPercentVertical(float percent, float duration, bool attenuated);
    // Where the container is now, 0 at the left end, 100 at the right end.
    float getScrolledPercentHorizontal() const;

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void setContentSize(const Size& size) override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    ScrollView() = default;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    Vec2 clampedOffset(Vec2 offset) const;
    bool isShownAndActive() const;

    Node* container_ = nullptr;
    Direction direction_ = Direction::HORIZONTAL;
    bool clipping_ = true;
    bool touchEnabled_ = true;
};

}  // namespace engine
