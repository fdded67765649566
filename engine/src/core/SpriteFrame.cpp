/*
 * Holds a picture's place in a texture in pixels and converts it on request. The getters divide by
 * the director's current content scale factor at call time, so a changed factor takes effect
 * without rebuilding frames.
 */
#include "engine/SpriteFrame.h"

#include "engine/Director.h"

namespace engine {
namespace {
float contentScale() {
    float factor = Director::getInstance()->getContentScaleFactor();
    // A factor of zero or below counts as 1, which keeps the divisions below defined.
    return factor > 0.f ? factor : 1.f;
}
}  // namespace

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rectInPixels_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offsetInPixels_ = offsetInPixels;
    frame->originalSizeInPixels_ = originalSizeInPixels;
    frame->autorelease();
    return frame;
}

Rect SpriteFrame::getRect() const {
    float s = contentScale();
    // With factor 2, a 128 by 64 pixel rectangle at (32, 16) becomes 64 by 32 at (16, 8).
    return {rectInPixels_.origin / s, rectInPixels_.size * (1.f / s)};
}

Vec2 SpriteFrame::getOffset() const { return offsetInPixels_ / contentScale(); }

Size SpriteFrame::getOriginalSize() const { return originalSizeInPixels_ * (1.f / contentScale()); }

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = create(texture_.get(), rectInPixels_, rotated_, offsetInPixels_, originalSizeInPixels_);
    // create() takes no name, so it has to be copied separately.
    copy->name_ = name_;
    return copy;
}

}  // namespace engine
