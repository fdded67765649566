#pragma once
// Bitmap fonts in the AngelCode text format (.fnt): lines "info", "common", "page", "chars", "char",
// "kernings", "kerning", each a tag followed by key=value pairs (text values in double quotes).
// All measures are in the font's pixels.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct BMFontChar {
    uint32_t id = 0;  // Unicode code point
    int x = 0, y = 0, width = 0, height = 0;  // the glyph's rectangle in its page picture
    int xOffset = 0, yOffset = 0;             // where the rectangle goes relative to the pen (y down from the top)
    int xAdvance = 0;
    int page = 0;
    int channel = 15;
};

struct BMFontData {
    // info
    std::string face;
    int size = 0;
    bool bold = false, italic = false, unicode = false;
    int padding[4] = {0, 0, 0, 0};  // up, right, down, left
    int spacingX = 0, spacingY = 0;
    int outline = 0;
    // common
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;  // page picture size
    int pages = 0;
    // One file name per page id, as written (relative to the .fnt file).
    std::vector<std::string> pageFiles;
    std::map<uint32_t, BMFontChar> chars;
    std::map<std::pair<uint32_t, uint32_t>, int> kernings;

    const BMFontChar* findChar(uint32_t id) const;
    int kerningAmount(uint32_t first, uint32_t second) const;
};

// The font, or nothing with a one-line reason (naming the line) in *error.
std::optional<BMFontData> parseBMFont(const std::string& text, std::string* error = nullptr);

}  // namespace engine
