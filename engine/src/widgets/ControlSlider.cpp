/*
 * A horizontal slider made of a background, a progress bar and a thumb. Its state is value_, held
 * between minimum_ and maximum_, and layoutPieces derives the bar's fill and the thumb's place
 * from it. Touches are turned into a value by valueForLocation and, like the range setters, end in
 * setValue, which clamps, lays out again and calls the handlers if the value changed.
 */
#include "engine/ControlSlider.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

namespace {

constexpr Color3B kPressedThumb = Color3B::GRAY;

// The frame cache is asked first, so a name known both as a frame and as a file gives the frame.
Sprite* spriteFromFrameOrFile(const std::string& name) {
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}

}  // namespace

ControlSlider* ControlSlider::create(const std::string& background, const std::string& progress,
                                     const std::string& thumb) {
    return create(spriteFromFrameOrFile(background), spriteFromFrameOrFile(progress), spriteFromFrameOrFile(thumb));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    auto* slider = new ControlSlider();
    if (!slider->initWithSprites(background, progress, thumb)) {
        slider->release();
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    // A null sprite fails the whole slider, and create then returns null.
    if (!background || !progress || !thumb || !Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    background_ = background;
    progress_ = ProgressTimer::create(progress);
    progress_->setType(ProgressTimer::Type::BAR);
    // The midpoint on the left edge and a change rate in x only make the bar fill from left to
    // right.
    progress_->setMidpoint(Vec2(0.f, 0.5f));
    progress_->setBarChangeRate(Vec2(1.f, 0.f));
    thumb_ = thumb;
    // The background's size is the slider's own: it sets the thumb's travel and the scale for
    // touches.
    setContentSize(background_->getContentSize());
    addChild(background_, 0);
    addChild(progress_, 1);
    addChild(thumb_, 2);
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    thumb_->setAnchorPoint(Vec2(0.5f, 0.5f));
    layoutPieces();

    auto* listener = EventListenerTouchOneByOne::create();
    // A touch taken by the slider does not go on to listeners behind it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { touchEnded(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ControlSlider::layoutPieces() {
    const Size& size = getContentSize();
    Vec2 middle(size.width / 2, size.height / 2);
    background_->setPosition(middle);
    progress_->setPosition(middle);
    float span = maximum_ - minimum_;
    // An empty range puts the thumb at the left instead of dividing by zero. In a range of 0 to 10
    // on a bar 200 wide, 2.5 gives a fraction of 0.25: 25 percent filled, thumb at x = 50.
    float fraction = span > 0.f ? (value_ - minimum_) / span : 0.f;
    progress_->setPercentage(fraction * 100.f);
    thumb_->setPosition(Vec2(fraction * size.width, middle.y));
}

void ControlSlider::setMinimumValue(float value) {
    minimum_ = value;
    // The other bound is pulled along, since std::clamp in setValue needs minimum_ <= maximum_.
    if (maximum_ < minimum_) maximum_ = minimum_;
    // Brings the value into the new range and, even if it stays the same, moves the thumb to its
    // new fraction.
    setValue(value_);
}

void ControlSlider::setMaximumValue(float value) {
    maximum_ = value;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
}

void ControlSlider::setValue(float value) {
    value = std::clamp(value, minimum_, maximum_);
    // Compared after clamping, so dragging on past an end calls no handlers.
    bool changed = value != value_;
    value_ = value;
    layoutPieces();
    if (!changed) return;
    // A handler may drop the last outside reference to the slider or add handlers, so the loop
    // holds a reference and runs over a copy.
    RefPtr<ControlSlider> keepAlive(this);
    auto handlers = handlers_;
    for (const Handler& handler : handlers) handler(this, EventType::VALUE_CHANGED);
}

void ControlSlider::addTargetWithActionForControlEvents(Handler handler, EventType) {
    // Empty handlers are kept out because setValue calls the stored ones without a check.
    if (handler) handlers_.push_back(std::move(handler));
}

float ControlSlider::valueForLocation(const Vec2& worldPoint) const {
    float width = getContentSize().width;
    float x = convertToNodeSpace(worldPoint).x;
    // Points beyond either end count as that end, so a drag may leave the bar and still reach the
    // minimum or maximum.
    float fraction = width > 0.f ? std::clamp(x / width, 0.f, 1.f) : 0.f;
    return minimum_ + fraction * (maximum_ - minimum_);
}

bool ControlSlider::isShownAndActive() const {
    if (!enabled_ || isPaused() || !isRunning()) return false;
    // A hidden ancestor hides the slider without changing its own flag, so the whole chain is
    // checked.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool ControlSlider::touchBegan(Touch* touch) {
    if (!isShownAndActive()) return false;
    // The bar and the thumb (which may stand out past the bar's ends) both take touches.
    Rect bar(Vec2(), getContentSize());
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Rect thumb = thumb_->getBoundingBox();
    if (!bar.containsPoint(local) && !thumb.containsPoint(local)) return false;
    thumb_->setColor(kPressedThumb);
    // Comes last because a handler may let go of the slider; no member is used after it.
    setValue(valueForLocation(touch->getLocation()));
    return true;
}

void ControlSlider::touchMoved(Touch* touch) { setValue(valueForLocation(touch->getLocation())); }

// Also serves a cancelled touch, so the value reached by then stays.
void ControlSlider::touchEnded(Touch*) { thumb_->setColor(Color3B::WHITE); }

}  // namespace engine
