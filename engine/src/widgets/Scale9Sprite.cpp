/*
 * Draws a picture stretched to any size while its borders keep theirs, by cutting it into a grid
 * of three by three pieces. The create functions lead to initWithSpriteFrame, which records the
 * picture's size and default insets. On each draw, slices works out the pieces from the insets and
 * the current content size, so a resize or new insets need no further call.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "resources/DrawColor.h"
#include "widgets/FramePortion.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& frameNameOrFile) {
    // Known frame names win over files; only when the cache has no such frame is the text tried as
    // an image file, whose full pixel area becomes the frame.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameNameOrFile))
        return createWithSpriteFrame(frame);
    Texture2D* texture = TextureCache::getInstance()->addImage(frameNameOrFile);
    if (!texture) return nullptr;
    Size pixels(float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    return createWithSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), pixels), false, Vec2(), pixels));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->findSpriteFrame(frameName));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Scale9Sprite();
    if (!sprite->initWithSpriteFrame(frame)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // A null frame from a failed lookup ends here, and the create function returns null.
    if (!frame || !Node::init()) return false;
    frame_ = frame;
    originalSize_ = frame->getOriginalSize();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    // Empty insets select the default thirds. This needs originalSize_, so it has to follow the
    // line that sets it.
    setCapInsets(Rect());
    setContentSize(originalSize_);
    return true;
}

// Insets describe the stretchable middle in the picture's own units. If either side is zero or
// negative, the middle third is used: a 30 by 30 picture gets the rectangle at 10, 10 with size 10
// by 10.
void Scale9Sprite::setCapInsets(const Rect& insets) {
    if (insets.size.width <= 0.f || insets.size.height <= 0.f)
        capInsets_ = Rect(originalSize_.width / 3, originalSize_.height / 3, originalSize_.width / 3,
                          originalSize_.height / 3);
    else
        capInsets_ = insets;
}

std::vector<Scale9Sprite::Slice> Scale9Sprite::slices() const {
    const Size& size = getContentSize();
    // Source columns/rows from the insets; destination borders keep their size unless the node is smaller
    // than both borders together, in which case they shrink in proportion.
    float sx[4] = {0.f, capInsets_.getMinX(), capInsets_.getMaxX(), originalSize_.width};
    float sy[4] = {0.f, capInsets_.getMinY(), capInsets_.getMaxY(), originalSize_.height};
    // Sets the four cut positions along one axis. A source cut at 0, 10, 20, 30 on a length of 100
    // gives 0, 10, 90, 100. On a length of 10 the borders shrink by half, giving 0, 5, 5, 10, and
    // the middle has no width.
    auto destinationStops = [](const float (&s)[4], float length, float (&d)[4]) {
        float left = s[1] - s[0], right = s[3] - s[2];
        float shrink = left + right > length && left + right > 0.f ? length / (left + right) : 1.f;
        d[0] = 0.f;
        d[1] = left * shrink;
        d[2] = length - right * shrink;
        d[3] = length;
    };
    float dx[4], dy[4];
    destinationStops(sx, size.width, dx);
    destinationStops(sy, size.height, dy);
    std::vector<Slice> pieces;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            Rect source(sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]);
            Rect destination(dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]);
            // Leaves out pieces without area, such as the middle of a node too small for its
            // borders or a border the insets reduce to nothing.
            if (source.size.width <= 0.f || source.size.height <= 0.f || destination.size.width <= 0.f ||
                destination.size.height <= 0.f)
                continue;
            pieces.push_back({source, destination});
        }
    return pieces;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    DrawState state;
    state.color = modulateColor(Color4B::WHITE, getDisplayedColor(), getDisplayedOpacity());
    for (const Slice& slice : slices())
        widgets::drawFramePortion(renderer, transform, *frame_, slice.source, slice.destination, state);
}

}  // namespace engine
