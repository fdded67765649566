/*
 * Builds sprites from a file, a cached frame name, a frame or a texture, and draws them. The init
 * routes that bring a picture converge on initWithSpriteFrame(), because a bare texture is first
 * wrapped in a frame covering its whole area. setSpriteFrame() then stores the frame and takes the
 * content size from it. draw() places the trimmed picture inside that untrimmed size and applies
 * flips by moving corners, not by changing the texture rectangle.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return createdOrNull(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return createdOrNull(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* sprite = new Sprite();
    return createdOrNull(sprite, sprite->initWithSpriteFrameName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return createdOrNull(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return createdOrNull(sprite, sprite->initWithTexture(texture));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A failed load stops here, before Node::init() has run.
    return texture && initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
    return frame && initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Not the virtual init(): a subclass's init() may be what called us.
    if (!frame || !Sprite::init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size pixels(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    // The frame is the full texture, unrotated and without offset, so its trimmed and original
    // sizes are equal and draw() fills the content box.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect({0, 0}, pixels), false, {}, pixels);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    // An unknown name leaves the current picture, name and size as they are.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(frameName)) setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    frameName_ = frame->getName();
    // Replaces a size set earlier by the caller, so a custom content size has to be set again
    // after a frame change.
    setContentSize(frame->getOriginalSize());
}

Texture2D* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    DrawState state;
    state.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    state.gray = gray_;
    const Size& size = getContentSize();
    if (!frame_) {
        // Without a frame the sprite draws nothing unless this flag is set; then it fills its
        // content box with the displayed colour.
        if (!drawsColorWhenEmpty_) return;
        Vec2 corners[4] = {transform.apply({0, 0}), transform.apply({size.width, 0}),
                           transform.apply({size.width, size.height}), transform.apply({0, size.height})};
        renderer.drawSolidQuad(corners, state);
        return;
    }
    // The trimmed picture sits inside the untrimmed box, shifted by the frame's offset.
    Rect rect = frame_->getRect();
    Vec2 offset = frame_->getOffset();
    Size original = frame_->getOriginalSize();
    // Original width 100, trimmed width 60 and offset 10 give left 30 and right 90. Flipped, the
    // offset changes sign and the span becomes 10 to 70, the mirror image within the same box.
    float left = (original.width - rect.size.width) / 2.f + (flippedX_ ? -offset.x : offset.x);
    float bottom = (original.height - rect.size.height) / 2.f + (flippedY_ ? -offset.y : offset.y);
    float right = left + rect.size.width;
    float top = bottom + rect.size.height;
    // The swap is what mirrors the picture: the corners keep their order in the array while their
    // positions trade sides.
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(bottom, top);
    Vec2 corners[4] = {transform.apply({left, bottom}), transform.apply({right, bottom}),
                       transform.apply({right, top}), transform.apply({left, top})};
    // The source rectangle stays in texture pixels, while the corners were computed from sizes
    // divided by the content scale.
    renderer.drawTexturedQuad(frame_->getTexture(), frame_->getRectInPixels(), frame_->isRotated(), corners, state);
}

}  // namespace engine
