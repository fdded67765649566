#pragma once
// Placing a label's characters: line breaks at '\n', word wrap at a maximum width (long words break between
// letters), alignment inside the label's box. Pure arithmetic over a Font, so tests can feed a fake one.

#include <string>
#include <vector>

#include "engine/Label.h"
#include "text/Font.h"

namespace engine::text {

struct LayoutOptions {
    float maxLineWidth = 0.f;  // 0: no wrapping
    Size dimensions;           // a side of 0 takes the text's own extent
    float additionalKerning = 0.f;
    float lineHeight = 0.f;    // baseline to baseline, before line spacing
    float lineSpacing = 0.f;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

struct PlacedCharacter {
    const Glyph* glyph = nullptr;  // null for spaces, line breaks and characters the font lacks
    Vec2 pen;                      // label-local position of the pen on the baseline
    int line = 0;
};

struct LayoutLine {
    Vec2 start;  // pen at the line's first character, on the baseline
    float width = 0.f;
};

struct TextLayout {
    std::vector<PlacedCharacter> characters;  // one per character of the text, line breaks included
    std::vector<LayoutLine> lines;
    Size contentSize;
};

TextLayout layoutText(const std::u32string& text, Font& font, const LayoutOptions& options);

// UTF-8 to code points; a malformed byte becomes U+FFFD, so every byte sequence has a length.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine::text
