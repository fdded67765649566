/*
 * Turns a string into glyphs with pen positions inside a label's box, y pointing up. layoutText
 * splits the text at '\n', has wrapParagraph cut each paragraph into index ranges that fit the
 * wrap width, then measures and aligns those ranges and walks them again to place the characters.
 * Measurer supplies the widths for both wrapping and placing, so the two agree. Ranges index the
 * original text, which lets the result keep one entry per character.
 */
#include "text/TextLayout.h"

#include <algorithm>

namespace engine::text {

namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

struct LineRange {
    size_t begin, end;  // [begin, end) in the text, the line break excluded
};

// Keeps references to the text and the font, so both must outlive it.
class Measurer {
public:
    Measurer(const std::u32string& text, Font& font, float additionalKerning)
        : text_(text), font_(font), kerning_(additionalKerning) {}

    float advance(size_t i) const {
        const Glyph* g = font_.glyph(text_[i]);
        if (g) return g->advance;
        // A blank the font does not draw still takes a space's width.
        const Glyph* space = font_.glyph(U' ');
        // A tab without a glyph of its own is four spaces wide; a non-blank character the font
        // lacks takes no width.
        return isBlank(text_[i]) && space ? space->advance * (text_[i] == U'\t' ? 4.f : 1.f) : 0.f;
    }
    // Distance from the pen at `previous` to the pen at `i` on the same line.
    float step(size_t previous, size_t i) const {
        return advance(previous) + font_.kerning(text_[previous], text_[i]) + kerning_;
    }
    // Visible width of [begin, end): trailing blanks do not count.
    float width(size_t begin, size_t end) const {
        while (end > begin && isBlank(text_[end - 1])) --end;
        if (end == begin) return 0.f;
        // Kerning counts between characters only: three glyphs of advance 10 with a kerning_ of 1
        // and no font kerning give 11 + 11 + 10 = 32.
        float pen = 0.f;
        for (size_t i = begin + 1; i < end; ++i) pen += step(i - 1, i);
        return pen + advance(end - 1);
    }

private:
    const std::u32string& text_;
    Font& font_;
    float kerning_;
};

// Walks runs of blanks and non-blanks in turn, measuring from the line's start to the end of the
// run. A maxWidth of 0 or less gives a single range.
void wrapParagraph(const Measurer& m, const std::u32string& text, size_t begin, size_t end, float maxWidth,
                   std::vector<LineRange>& lines) {
    size_t lineStart = begin;
    size_t i = begin;
    while (i < end) {
        bool blank = isBlank(text[i]);
        size_t tokenEnd = i;
        while (tokenEnd < end && isBlank(text[tokenEnd]) == blank) ++tokenEnd;
        // Blanks cannot start a new line; they hang on the end of the current one, where width()
        // ignores them.
        if (!blank && maxWidth > 0.f && m.width(lineStart, tokenEnd) > maxWidth) {
            if (lineStart < i) {  // the word moves to the next line
                lines.push_back({lineStart, i});
                lineStart = i;
                // i stays put, so the same word is tested again as the first on its line and may
                // then be broken between letters.
                continue;
            }
            // A word wider than the line: break it between letters (at least one per line).
            size_t cut = i + 1;
            while (cut < tokenEnd && m.width(i, cut + 1) <= maxWidth) ++cut;
            // The rest of the word becomes the next token: ten letters 10 wide with a maxWidth of
            // 35 end up as lines of 3, 3, 3 and 1.
            lines.push_back({i, cut});
            lineStart = i = cut;
            continue;
        }
        i = tokenEnd;
    }
    // An empty paragraph adds an empty range here, so two line breaks in a row keep a blank line.
    lines.push_back({lineStart, end});
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes that follow, -1 for none that fits.
        // For 0xC3 0xA9 extra is 1, cp starts as 3 and ends as (3 << 6) | 0x29 = 0xE9.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        bool ok = extra >= 0 && i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so 0xE2 followed by 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

TextLayout layoutText(const std::u32string& text, Font& font, const LayoutOptions& options) {
    TextLayout layout;
    layout.characters.resize(text.size());
    const float outline = font.outlineWidth();
    if (text.empty()) {
        layout.contentSize = options.dimensions;
        return layout;
    }
    Measurer measure(text, font, options.additionalKerning);
    float wrapWidth = options.dimensions.width > 0.f ? options.dimensions.width - 2 * outline : options.maxLineWidth;

    std::vector<LineRange> ranges;
    size_t paragraphStart = 0;
    // Runs one step past the end to close the last paragraph; the size test comes first so that
    // text[i] is not read there.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            wrapParagraph(measure, text, paragraphStart, i, wrapWidth, ranges);
            paragraphStart = i + 1;
        }
    }

    float widest = 0.f;
    std::vector<float> widths;
    for (const LineRange& r : ranges) {
        widths.push_back(measure.width(r.begin, r.end));
        widest = std::max(widest, widths.back());
    }
    const float count = float(ranges.size());
    // Spacing lies between lines only: three lines of 20 with a spacing of 5 make 70.
    const float textHeight = count * options.lineHeight + (count - 1) * options.lineSpacing;
    Size box(options.dimensions.width > 0.f ? options.dimensions.width : widest + 2 * outline,
             options.dimensions.height > 0.f ? options.dimensions.height : textHeight + 2 * outline);
    layout.contentSize = box;

    // The upper edge of the text block. Centred, a block of 70 in a box of 100 gets (100 + 70) / 2
    // = 85, leaving 15 above and below.
    float top = box.height - outline;
    if (options.vAlign == TextVAlignment::CENTER) top = (box.height + textHeight) / 2;
    if (options.vAlign == TextVAlignment::BOTTOM) top = outline + textHeight;

    for (size_t line = 0; line < ranges.size(); ++line) {
        const LineRange& r = ranges[line];
        float x = outline;
        if (options.hAlign == TextHAlignment::CENTER) x = (box.width - widths[line]) / 2;
        if (options.hAlign == TextHAlignment::RIGHT) x = box.width - outline - widths[line];
        float baseline = top - font.ascent() - float(line) * (options.lineHeight + options.lineSpacing);
        layout.lines.push_back({Vec2(x, baseline), widths[line]});
        float pen = x;
        for (size_t i = r.begin; i < r.end; ++i) {
            if (i > r.begin) pen += measure.step(i - 1, i);
            PlacedCharacter& placed = layout.characters[i];
            placed.line = int(line);
            placed.pen = Vec2(pen, baseline);
            placed.glyph = isBlank(text[i]) ? nullptr : font.glyph(text[i]);
        }
        // The line break that ended this line sits at the line's end.
        if (r.end < text.size() && text[r.end] == U'\n') {
            // A range cut by wrapping ends at a character the next line places itself, hence the
            // test for '\n', which the ranges leave out.
            layout.characters[r.end].line = int(line);
            layout.characters[r.end].pen = Vec2(x + widths[line], baseline);
        }
    }
    return layout;
}

}  // namespace engine::text
