#pragma once
// What text layout and label drawing need from a font, TrueType or bitmap alike. All lengths are in design
// points, y up, measured from the pen position on the baseline.

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace engine::text {

struct GlyphPicture {
    Texture2D* texture = nullptr;  // null: nothing to draw (a space)
    Rect rectInPixels;             // region of the texture
    Rect placement;                // where it goes, relative to the pen on the baseline
};

struct Glyph {
    float advance = 0.f;
    GlyphPicture plain;
    GlyphPicture outline;  // only in outlined TrueType fonts: the ring drawn behind the plain glyph
};

class Font {
public:
    virtual ~Font() = default;
    // Null when the font has no glyph for the character.
    virtual const Glyph* glyph(char32_t character) = 0;
    virtual float kerning(char32_t previous, char32_t next) = 0;
    // Baseline-to-baseline distance of consecutive lines, and the baseline's depth below a line's top.
    virtual float lineHeight() const = 0;
    virtual float ascent() const = 0;
    // Width of the outline ring (0 without outline).
    virtual float outlineWidth() const { return 0.f; }
};

// Glyph pictures are rasterised at this many pixels per point, on every machine, so that metrics and
// pictures never depend on the window or the device.
inline constexpr float kGlyphPixelsPerPoint = 2.f;

// A shared TrueType font at that size and outline width (points); null (logged) when the file cannot be
// opened as a font. Fonts stay cached for the program's life.
Font* trueTypeFont(const std::string& absolutePath, float size, float outlineWidth);
// Closes every cached font and empties the glyph pages (tests).
void clearFontCaches();

}  // namespace engine::text

namespace engine::text {

// A shared bitmap font read from an AngelCode text .fnt file (found through the search paths) and its page
// pictures (next to the .fnt); `imageOffset` (pixels) shifts every glyph's rectangle in its page. Null
// (logged once) when the file is missing or malformed.
Font* bitmapFont(const std::string& fontFile, const Vec2& imageOffset);
void clearBitmapFonts();

}  // namespace engine::text
