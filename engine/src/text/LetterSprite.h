#pragma once
// One character of a label as its own sprite: it draws the glyph (with the label's shadow and outline
// behind it) over its content box, in the label's text colours times its own displayed colour.

#include "engine/Sprite.h"
#include "text/Font.h"

namespace engine {
class Label;
}

namespace engine::text {

class LetterSprite : public Sprite {
public:
    // Null when the glyph has no picture.
    static LetterSprite* create(const Glyph& glyph);
    const char* getClassName() const override { return "LabelLetter"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // The box the sprite covers, relative to the pen on the baseline.
    const Rect& placement() const { return box_; }

private:
    LetterSprite() = default;
    Glyph glyph_;
    Rect box_;
};

// Draws `picture`, whose placement is relative to `origin`, through `transform`.
void drawGlyphPicture(Renderer& renderer, const AffineTransform& transform, const GlyphPicture& picture,
                      const Vec2& origin, const Color4B& color);

}  // namespace engine::text
