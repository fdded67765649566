/*
 * Maps a part of a sprite frame's full picture to an area of its texture and to a quad on screen.
 * drawFramePortion clips the part to the trimmed picture found by trimmedPictureRect, expresses
 * what is left as fractions, and applies those to both the destination and the texture area.
 */
#include "widgets/FramePortion.h"

#include <algorithm>

namespace engine::widgets {

// The offset runs from the centre of the full picture to the centre of the trimmed one: 60x40 in
// 100x80 with offset (5, -10) starts at (25, 10).
Rect trimmedPictureRect(const SpriteFrame& frame) {
    Size original = frame.getOriginalSize();
    Size trimmed = frame.getRect().size;
    Vec2 offset = frame.getOffset();
    return Rect((original.width - trimmed.width) / 2 + offset.x, (original.height - trimmed.height) / 2 + offset.y,
                trimmed.width, trimmed.height);
}

void drawFramePortion(Renderer& renderer, const AffineTransform& transform, const SpriteFrame& frame,
                      const Rect& source, const Rect& destination, const DrawState& state) {
    // The source's sides are divisors further down, so an empty source has to stop here.
    if (!frame.getTexture() || source.size.width <= 0.f || source.size.height <= 0.f) return;
    Rect picture = trimmedPictureRect(frame);
    float sx0 = std::max(source.getMinX(), picture.getMinX()), sx1 = std::min(source.getMaxX(), picture.getMaxX());
    float sy0 = std::max(source.getMinY(), picture.getMinY()), sy1 = std::min(source.getMaxY(), picture.getMaxY());
    if (sx1 <= sx0 || sy1 <= sy0 || picture.size.width <= 0.f || picture.size.height <= 0.f) return;

    // The clipped source as fractions of the trimmed picture (y up) and of the source.
    float fx0 = (sx0 - picture.getMinX()) / picture.size.width, fx1 = (sx1 - picture.getMinX()) / picture.size.width;
    float fy0 = (sy0 - picture.getMinY()) / picture.size.height, fy1 = (sy1 - picture.getMinY()) / picture.size.height;
    // Clipping shrinks the destination in proportion: with a source 0 to 100 wide drawn 200 wide
    // from 0, a clipped edge at 25 lands at 50.
    auto mapX = [&](float x) { return destination.getMinX() + (x - source.getMinX()) / source.size.width * destination.size.width; };
    auto mapY = [&](float y) { return destination.getMinY() + (y - source.getMinY()) / source.size.height * destination.size.height; };
    float dx0 = mapX(sx0), dx1 = mapX(sx1), dy0 = mapY(sy0), dy1 = mapY(sy1);

    // For a turned frame the size is still that of the upright picture, so its height runs along
    // the texture's x and its width along y.
    const Rect& r = frame.getRectInPixels();
    Rect texRect;
    if (!frame.isRotated()) {
        // Texture rows run top-down.
        texRect = Rect(r.origin.x + fx0 * r.size.width, r.origin.y + (1.f - fy1) * r.size.height,
                       (fx1 - fx0) * r.size.width, (fy1 - fy0) * r.size.height);
    } else {
        // Turned clockwise: the picture's left edge lies along the area's top, its bottom along the area's left.
        texRect = Rect(r.origin.x + fy0 * r.size.height, r.origin.y + fx0 * r.size.width,
                       (fx1 - fx0) * r.size.width, (fy1 - fy0) * r.size.height);
    }
    Vec2 corners[4] = {transform.apply({dx0, dy0}), transform.apply({dx1, dy0}), transform.apply({dx1, dy1}),
                       transform.apply({dx0, dy1})};
    renderer.drawTexturedQuad(frame.getTexture(), texRect, frame.isRotated(), corners, state);
}

}  // namespace engine::widgets
