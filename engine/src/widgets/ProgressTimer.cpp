/*
 * Draws a sprite's picture in part, according to a percentage, without adding the sprite as a
 * child. The setters clamp their input, shownRect turns percentage, midpoint and change rate into
 * a part of the node's box, and draw maps that part back onto the picture and tints it.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "resources/DrawColor.h"
#include "widgets/FramePortion.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    // The box takes the sprite's size at this moment; a null sprite makes create return null.
    if (!sprite || !Node::init()) return false;
    sprite_ = sprite;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.f, 100.f); }

// Gives the shown part in the node's own coordinates; types other than BAR show the whole box. For
// a box 200 wide at 25 percent with rate 1 and midpoint 0.5, fw is 0.25 and x0 is 0.375, so the
// bar covers 75 to 125 and grows from its middle.
Rect ProgressTimer::shownRect() const {
    const Size& size = getContentSize();
    if (type_ != Type::BAR) return Rect(Vec2(), size);
    float alpha = percentage_ / 100.f;
    // Along an axis with rate r the shown fraction is 1 − r(1 − alpha), placed so the midpoint stays put.
    float fw = 1.f - barChangeRate_.x * (1.f - alpha), fh = 1.f - barChangeRate_.y * (1.f - alpha);
    float x0 = midpoint_.x * (1.f - fw), y0 = midpoint_.y * (1.f - fh);
    return Rect(x0 * size.width, y0 * size.height, fw * size.width, fh * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    SpriteFrame* frame = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    if (!frame) return;
    Rect shown = shownRect();
    if (shown.size.width <= 0.f || shown.size.height <= 0.f) return;
    // The picture is stretched over the timer's box; `shown` is a part of that box.
    Size original = frame->getOriginalSize();
    const Size& box = getContentSize();
    // Must come before the division by the box size below.
    if (box.width <= 0.f || box.height <= 0.f) return;
    // Picture units per box unit: a 100 wide picture in a 200 wide box gives 0.5, so a shown part
    // from 75 to 125 reads 37.5 to 62.5 of the picture.
    float sx = original.width / box.width, sy = original.height / box.height;
    Rect source(shown.origin.x * sx, shown.origin.y * sy, shown.size.width * sx, shown.size.height * sy);
    Color3B tint = getDisplayedColor();
    const Color3B& own = sprite_->getColor();
    // The sprite is not drawn through the tree, so its own colour is multiplied in here. 255 is
    // neutral: 128 times 255 / 255 stays 128.
    tint = Color3B{uint8_t(tint.r * own.r / 255), uint8_t(tint.g * own.g / 255), uint8_t(tint.b * own.b / 255)};
    DrawState state;
    state.color = modulateColor(Color4B::WHITE, tint, uint8_t(getDisplayedOpacity() * sprite_->getOpacity() / 255));
    state.gray = sprite_->isGray();
    widgets::drawFramePortion(renderer, transform, *frame, source, shown, state);
}

}  // namespace engine
