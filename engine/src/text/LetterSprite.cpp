/*
 * Draws single glyph pictures, both for the label's own text and for letters split off as sprites.
 * A letter sprite keeps a copy of its glyph but takes its colours and shadow from the parent label
 * at each draw, so changes to those show without rebuilding it.
 */
#include "text/LetterSprite.h"

#include "engine/Label.h"
#include "engine/Renderer.h"
#include "resources/DrawColor.h"

namespace engine::text {

void drawGlyphPicture(Renderer& renderer, const AffineTransform& transform, const GlyphPicture& picture,
                      const Vec2& origin, const Color4B& color) {
    if (!picture.texture || color.a == 0) return;
    Rect r = picture.placement;
    float x0 = origin.x + r.getMinX(), x1 = origin.x + r.getMaxX();
    float y0 = origin.y + r.getMinY(), y1 = origin.y + r.getMaxY();
    // Corners run lower left, lower right, upper right, upper left in the y-up local space, before
    // the transform.
    Vec2 corners[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}), transform.apply({x1, y1}),
                       transform.apply({x0, y1})};
    DrawState state;
    state.color = color;
    renderer.drawTexturedQuad(picture.texture, picture.rectInPixels, false, corners, state);
}

LetterSprite* LetterSprite::create(const Glyph& glyph) {
    if (!glyph.plain.texture) return nullptr;
    auto* letter = new LetterSprite();
    if (!letter->init()) {
        letter->release();
        return nullptr;
    }
    letter->glyph_ = glyph;
    // With an outline the box is the ring's, so the content size covers the ring as well as the
    // glyph.
    letter->box_ = glyph.outline.texture ? glyph.outline.placement : glyph.plain.placement;
    letter->setContentSize(letter->box_.size);
    letter->setAnchorPoint(Vec2(0.5f, 0.5f));
    letter->autorelease();
    return letter;
}

// Draws nothing unless the parent is a Label. The pen is the negated box corner: for a box at (1,
// -2) it is (-1, 2), which puts the picture's corner at the sprite's origin.
void LetterSprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const auto* label = dynamic_cast<const Label*>(getParent());
    if (!label) return;
    // Pictures are placed relative to the pen; this sprite's origin is its box's corner.
    Vec2 pen = -box_.origin;
    const Color3B& tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    const GlyphPicture& body = glyph_.outline.texture ? glyph_.outline : glyph_.plain;
    if (label->isShadowEnabled()) {
        Vec2 shifted = pen + Vec2(label->getShadowOffset().width, label->getShadowOffset().height);
        drawGlyphPicture(renderer, transform, body, shifted, modulateColor(label->getShadowColor(), tint, opacity));
    }
    if (glyph_.outline.texture)
        drawGlyphPicture(renderer, transform, glyph_.outline, pen, modulateColor(label->getOutlineColor(), tint, opacity));
    // Drawn last so the glyph lies over its ring and shadow.
    drawGlyphPicture(renderer, transform, glyph_.plain, pen, modulateColor(label->getTextColor(), tint, opacity));
}

}  // namespace engine::text
