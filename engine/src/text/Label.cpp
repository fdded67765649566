/*
 * Lays out a string with a shared font and draws it glyph by glyph, with optional shadow, outline
 * and underline. Setters that affect metrics store their value and call relayout(), which rebuilds
 * the placed characters and the content size; colour and shadow setters only store values that
 * draw() reads. A character can be handed out as a child sprite through getLetter(), after which
 * draw() leaves it to that sprite. Changing the font or text drops those sprites first, because
 * they hold copies of the old glyphs.
 */
#include "engine/Label.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "resources/DrawColor.h"
#include "text/Font.h"
#include "text/FontResolver.h"
#include "text/LetterSprite.h"
#include "text/TextLayout.h"

namespace engine {

using text::drawGlyphPicture;

// The label owns the layout through a raw pointer and deletes it in the destructor.
Label::Label() : layout_(new text::TextLayout()) {}

Label::~Label() { delete layout_; }

Label* Label::create() {
    auto* label = new Label();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = create();
    if (!label || !label->setTTFConfig(TTFConfig(fontFile, fontSize))) return nullptr;  // the pool frees it
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(hAlign, vAlign);
    // The text goes in last, so the relayouts made by the setters above run on an empty string.
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                            int maxLineWidth) {
    Label* label = create();
    if (!label || !label->setTTFConfig(config)) return nullptr;
    label->setMaxLineWidth(float(maxLineWidth));
    label->setAlignment(hAlign);
    label->setString(text);
    return label;
}

// The alignment argument is ignored: relayout() places bitmap text left and top in any case.
Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text, TextHAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    Label* label = create();
    if (!label || !label->setBMFontFilePath(fontFile, imageOffset)) return nullptr;
    label->setMaxLineWidth(float(maxLineWidth));
    label->setString(text);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The font is obtained before any member changes, so a failure returns false and leaves the label
// as it was. A negative outline size counts as 0.
bool Label::setTTFConfig(const TTFConfig& config) {
    std::string path = text::resolveFontFile(config.fontFilePath);
    if (path.empty()) return false;
    text::Font* font = text::trueTypeFont(path, config.fontSize, float(std::max(0, config.outlineSize)));
    if (!font) return false;
    dropLetters();
    kind_ = FontKind::TrueType;
    font_ = font;
    ttfConfig_ = config;
    bmFontPath_.clear();
    relayout();
    return true;
}

// As with setTTFConfig(), failure changes nothing. Success resets the TrueType settings, so only
// one kind of font is described at a time.
bool Label::setBMFontFilePath(const std::string& fontFile, const Vec2& imageOffset) {
    text::Font* font = text::bitmapFont(fontFile, imageOffset);
    if (!font) return false;
    dropLetters();
    kind_ = FontKind::Bitmap;
    font_ = font;
    bmFontPath_ = fontFile;
    bmImageOffset_ = imageOffset;
    ttfConfig_ = TTFConfig();
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the letter sprites and whatever a caller has done to them.
    if (text == utf8_) return;
    // Must run while the old sprites are still listed; relayout() then sizes the list for the new
    // text.
    dropLetters();
    utf8_ = text;
    text_ = text::decodeUtf8(text);
    relayout();
}

void Label::setTextColor(const Color4B& color) { textColor_ = color; }

void Label::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    if (kind_ != FontKind::TrueType) return;
    // A negative size means "keep the current width, or 1 if there is none": -1 gives 3 on a label
    // outlined at 3, and 1 on a plain one.
    int width = outlineSize >= 0 ? outlineSize : (ttfConfig_.outlineSize > 0 ? ttfConfig_.outlineSize : 1);
    if (width == ttfConfig_.outlineSize) return;
    TTFConfig outlined = ttfConfig_;
    outlined.outlineSize = width;
    // The ring is part of the font's glyphs, so a new width needs another font, which also drops
    // the letter sprites. A bitmap label only stores the colour.
    setTTFConfig(outlined);
}

// The last argument is ignored.
void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Label::enableUnderline() { underline_ = true; }

// Removing the outline switches back to the font of width 0, and so drops the letter sprites. The
// colours are kept.
void Label::disableEffect() {
    shadowEnabled_ = false;
    underline_ = false;
    if (kind_ == FontKind::TrueType && ttfConfig_.outlineSize > 0) {
        TTFConfig plain = ttfConfig_;
        plain.outlineSize = 0;
        setTTFConfig(plain);
    }
}

void Label::setAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }
void Label::setVerticalAlignment(TextVAlignment vAlign) { setAlignment(hAlign_, vAlign); }

void Label::setMaxLineWidth(float width) {
    // Negative widths become 0.
    maxLineWidth_ = std::max(0.f, width);
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    relayout();
}

void Label::setLineHeight(float height) {
    lineHeight_ = std::max(0.f, height);
    relayout();
}

// A height of 0 means the font's own line height, so setLineHeight(0) removes an override.
float Label::getLineHeight() const {
    if (lineHeight_ > 0.f) return lineHeight_;
    return font_ ? font_->lineHeight() : 0.f;
}

void Label::setAdditionalKerning(float space) {
    additionalKerning_ = space;
    relayout();
}

// Rebuilds the layout from the stored settings. Until a font is set, the layout is empty and the
// content size is just the requested dimensions.
void Label::relayout() {
    if (!font_) {
        *layout_ = text::TextLayout();
        Node::setContentSize(dimensions_);
        return;
    }
    text::LayoutOptions options;
    options.maxLineWidth = maxLineWidth_;
    options.dimensions = dimensions_;
    options.additionalKerning = additionalKerning_;
    options.lineHeight = getLineHeight();
    options.lineSpacing = lineSpacing_;
    options.hAlign = kind_ == FontKind::Bitmap ? TextHAlignment::LEFT : hAlign_;
    options.vAlign = kind_ == FontKind::Bitmap ? TextVAlignment::TOP : vAlign_;
    *layout_ = text::layoutText(text_, *font_, options);
    Node::setContentSize(layout_->contentSize);
    // Keeps one slot for each decoded character; resizing leaves sprites already handed out in
    // place.
    letters_.resize(text_.size(), nullptr);
}

// Detaches the sprites from the label before forgetting the pointers; otherwise they would remain
// as children and go on drawing old glyphs.
void Label::dropLetters() {
    for (Sprite* letter : letters_)
        if (letter) removeChild(letter, true);
    letters_.assign(text_.size(), nullptr);
}

// The index counts decoded characters, not UTF-8 bytes. The sprite is made on first request and
// returned again afterwards; an index out of range, or a character without a picture such as a
// space, gives null.
Sprite* Label::getLetter(int index) {
    if (index < 0 || index >= int(text_.size()) || index >= int(layout_->characters.size())) return nullptr;
    if (letters_.size() < text_.size()) letters_.resize(text_.size(), nullptr);
    if (letters_[index]) return letters_[index];
    const text::PlacedCharacter& placed = layout_->characters[index];
    if (!placed.glyph) return nullptr;
    text::LetterSprite* letter = text::LetterSprite::create(*placed.glyph);
    if (!letter) return nullptr;
    const Rect& box = letter->placement();
    // The sprite is anchored at its centre, so it goes to the centre of the glyph's box. For a pen
    // at (10, 5) and a box at (1, -2) sized 8 × 12, the middle is (5, 4) and the position (15, 9).
    letter->setPosition(placed.pen + Vec2(box.getMidX(), box.getMidY()));
    addChild(letter);
    letters_[index] = letter;
    return letter;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!font_) return;
    const Color3B& tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    auto eachPlainGlyph = [&](auto&& drawOne) {
        for (size_t i = 0; i < layout_->characters.size(); ++i) {
            const text::PlacedCharacter& placed = layout_->characters[i];
            // Characters with a sprite are skipped, since the sprite draws them as a child;
            // drawing them here too would double them.
            if (placed.glyph && !(i < letters_.size() && letters_[i])) drawOne(*placed.glyph, placed.pen);
        }
    };
    // Back to front: every shadow, then every outline, then the glyphs, so no ring covers a neighbour.
    if (shadowEnabled_) {
        Color4B color = modulateColor(shadowColor_, tint, opacity);
        Vec2 shift(shadowOffset_.width, shadowOffset_.height);
        // An outlined glyph casts the shadow of its ring picture rather than of the plain glyph.
        eachPlainGlyph([&](const text::Glyph& g, Vec2 pen) {
            drawGlyphPicture(renderer, transform, g.outline.texture ? g.outline : g.plain, pen + shift, color);
        });
    }
    if (font_->outlineWidth() > 0.f) {
        Color4B color = modulateColor(outlineColor_, tint, opacity);
        eachPlainGlyph([&](const text::Glyph& g, Vec2 pen) { drawGlyphPicture(renderer, transform, g.outline, pen, color); });
    }
    Color4B color = modulateColor(textColor_, tint, opacity);
    eachPlainGlyph([&](const text::Glyph& g, Vec2 pen) { drawGlyphPicture(renderer, transform, g.plain, pen, color); });

    if (underline_ && color.a > 0) {
        // A sixteenth of the font size, but at least half a point, which is one glyph pixel: size
        // 32 gives 2 points, sizes below 8 give 0.5.
        float thickness = std::max(1.f / text::kGlyphPixelsPerPoint, ttfConfig_.fontSize / 16.f);
        DrawState state;
        state.color = color;
        for (const text::LayoutLine& line : layout_->lines) {
            if (line.width <= 0.f) continue;
            // The bar's upper edge lies one thickness below the line's start: with start.y 20 and
            // thickness 2 it spans 16 to 18.
            float y1 = line.start.y - thickness, y0 = y1 - thickness;
            float x0 = line.start.x, x1 = x0 + line.width;
            Vec2 corners[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}), transform.apply({x1, y1}),
                               transform.apply({x0, y1})};
            renderer.drawSolidQuad(corners, state);
        }
    }
}

}  // namespace engine
