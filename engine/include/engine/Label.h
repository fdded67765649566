#pragma once
// Text labels: TrueType fonts (with outline, shadow, underline) or AngelCode bitmap fonts.
//
// A label's content size comes from the font's own metrics at a fixed raster scale, so it is the same in
// windowed and headless runs. Lengths are design points. Labels cascade opacity and colour to their children
// by default: per-letter sprites (getLetter) and anything the game adds follow the label's fades and tints.
//
// Per-letter sprites: letter i (0 <= i < getStringLength(), counting spaces and line breaks) is a sprite in
// the label's own coordinates, centred on its glyph, made when first asked for. It is drawn in place of the
// plain glyph with its own position, scale, rotation, opacity, colour, z and actions, multiplied by the
// label's text colour and displayed colour/opacity. Spaces, line breaks and characters the font lacks have no
// letter (null). Letters live until the text or the font changes.

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Sprite;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;  // a name from the font alias table, a file on the search paths, or a path
    float fontSize = 12.f;
    int outlineSize = 0;

    TTFConfig() = default;
    TTFConfig(std::string file, float size, int outline = 0)
        : fontFilePath(std::move(file)), fontSize(size), outlineSize(outline) {}
};

namespace text {
class Font;
struct TextLayout;
}

class Label : public Node {
public:
    static Label* create();
    // Null (one log line) when the font cannot be found or opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0);
    // The alignment argument is kept for callers' sake; bitmap-font labels are laid out left/top.
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2());

    bool init() override;
    const char* getClassName() const override { return "Label"; }

    // --- Font ---------------------------------------------------------------------------------------
    // False (and the label unchanged) when the font cannot be found or opened.
    virtual bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    // `imageOffset` shifts every glyph's rectangle in the font's page picture (pixels).
    virtual bool setBMFontFilePath(const std::string& fontFile, const Vec2& imageOffset = Vec2());
    const std::string& getBMFontFilePath() const { return bmFontPath_; }
    bool isBitmapFont() const { return kind_ == FontKind::Bitmap; }
    bool hasFont() const { return font_ != nullptr; }

    // --- Text ---------------------------------------------------------------------------------------
    virtual void setString(const std::string& text);
    const std::string& getString() const { return utf8_; }
    // Characters (code points), spaces and line breaks included.
    int getStringLength() const { return int(text_.size()); }

    // --- Look ---------------------------------------------------------------------------------------
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // TrueType only: reopens the font with an outline ring `outlineSize` points wide (-1 keeps the current
    // width, or 1 when there was none).
    void enableOutline(const Color4B& color, int outlineSize = -1);
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return ttfConfig_.outlineSize; }
    // A hard copy of the text behind it (blur is not drawn).
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blurRadius = 0);
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    void enableUnderline();
    bool isUnderlined() const { return underline_; }
    // Turns shadow, underline and outline off.
    void disableEffect();

    // --- Layout -------------------------------------------------------------------------------------
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign);
    void setVerticalAlignment(TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Wrap width (0: no wrapping); the height stays the text's.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    // A fixed box (a side of 0 follows the text); text wraps to the width.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Extra space between lines (may be negative).
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    // Baseline-to-baseline distance before line spacing; the font's own until set.
    void setLineHeight(float height);
    float getLineHeight() const;
    // Extra space after every character.
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return additionalKerning_; }

    // --- Letters ------------------------------------------------------------------------------------
    virtual Sprite* getLetter(int index);

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    ~Label() override;

protected:
    Label();

private:
    enum class FontKind { None, TrueType, Bitmap };
    void relayout();
    void dropLetters();
    void placeLetter(int index);

    FontKind kind_ = FontKind::None;
    text::Font* font_ = nullptr;
    TTFConfig ttfConfig_;
    std::string bmFontPath_;
    Vec2 bmImageOffset_;

    std::string utf8_;
    std::u32string text_;
    text::TextLayout* layout_ = nullptr;

    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    bool shadowEnabled_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;
    bool underline_ = false;

    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    float maxLineWidth_ = 0.f;
    Size dimensions_;
    float lineSpacing_ = 0.f;
    float lineHeight_ = 0.f;  // 0: the font's
    float additionalKerning_ = 0.f;

    std::vector<Sprite*> letters_;  // by character index; children of this label when made
};

}  // namespace engine
