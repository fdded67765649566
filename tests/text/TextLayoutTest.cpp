// Line breaking and alignment over a font whose every glyph is 10 points wide (spaces 5), 20 points per
// line and a baseline 15 below a line's top, so every position can be worked out by hand.

#include <gtest/gtest.h>

#include "text/TextLayout.h"

using namespace engine;
using namespace engine::text;

namespace {

class BlockFont : public Font {
public:
    const Glyph* glyph(char32_t c) override {
        if (c == U'\u263A') return nullptr;  // a character the font lacks
        glyph_.advance = c == U' ' ? 5.f : 10.f;
        return &glyph_;
    }
    float kerning(char32_t a, char32_t b) override { return a == U'A' && b == U'V' ? -2.f : 0.f; }
    float lineHeight() const override { return 20.f; }
    float ascent() const override { return 15.f; }
    Glyph glyph_;
};

TextLayout layout(const std::string& text, LayoutOptions options = {}) {
    static BlockFont font;
    if (options.lineHeight == 0.f) options.lineHeight = font.lineHeight();
    return layoutText(decodeUtf8(text), font, options);
}

std::vector<float> lineWidths(const TextLayout& l) {
    std::vector<float> widths;
    for (const auto& line : l.lines) widths.push_back(line.width);
    return widths;
}

TEST(TextLayout, OneCharacterPerCodePointSpacesAndBreaksIncluded) {
    TextLayout l = layout("Round Clear Bonus");
    ASSERT_EQ(l.characters.size(), 17u);
    EXPECT_EQ(l.characters[5].glyph, nullptr);
    EXPECT_EQ(l.characters[11].glyph, nullptr);
    EXPECT_NE(l.characters[0].glyph, nullptr);
    // 15 letters × 10 + 2 spaces × 5
    EXPECT_FLOAT_EQ(l.contentSize.width, 160.f);
    EXPECT_FLOAT_EQ(l.contentSize.height, 20.f);

    EXPECT_EQ(layout("é\nü").characters.size(), 3u);  // multi-byte UTF-8 counts once
    EXPECT_EQ(layout("a\xFF" "b").characters.size(), 3u);  // a stray byte still counts
}

TEST(TextLayout, LineBreaksSpacingAndHeight) {
    LayoutOptions options;
    options.lineSpacing = -4.f;
    TextLayout l = layout("ab\nabcd\n\nx", options);
    EXPECT_EQ(lineWidths(l), (std::vector<float>{20.f, 40.f, 0.f, 10.f}));
    // 4 lines of 20 with 3 gaps of −4
    EXPECT_FLOAT_EQ(l.contentSize.height, 68.f);
    EXPECT_FLOAT_EQ(l.contentSize.width, 40.f);
    // Baselines step by line height + spacing from one ascent below the top.
    EXPECT_FLOAT_EQ(l.lines[0].start.y, 68.f - 15.f);
    EXPECT_FLOAT_EQ(l.lines[1].start.y, 68.f - 15.f - 16.f);
    EXPECT_EQ(l.characters[2].glyph, nullptr);  // the line break
    EXPECT_EQ(l.characters[3].line, 1);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<float> lines;
    };
    const Case cases[] = {
        {"aa bb cc", 55.f, {45.f, 20.f}},  // "aa bb" is 20+5+20: it fits, "cc" moves down
        {"aa bb cc", 45.f, {45.f, 20.f}},  // an exact fit stays on the line
        {"aa bb cc", 40.f, {20.f, 20.f, 20.f}},
        {"abcdefgh", 35.f, {30.f, 30.f, 20.f}},  // no space: cut between letters
        {"aa bbbbbb", 35.f, {20.f, 30.f, 30.f}},
        {"aa   bb", 30.f, {20.f, 20.f}},     // trailing spaces do not widen a line
    };
    for (const Case& c : cases) {
        LayoutOptions options;
        options.maxLineWidth = c.width;
        EXPECT_EQ(lineWidths(layout(c.text, options)), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextLayout, KerningFromTheFontAndAdditional) {
    TextLayout plain = layout("AVA");
    EXPECT_FLOAT_EQ(plain.characters[1].pen.x - plain.characters[0].pen.x, 8.f);
    LayoutOptions options;
    options.additionalKerning = 3.f;
    TextLayout spaced = layout("AVA", options);
    EXPECT_FLOAT_EQ(spaced.characters[2].pen.x - spaced.characters[1].pen.x, 13.f);
    // Between letters only: 3 letters get 2 gaps.
    EXPECT_FLOAT_EQ(spaced.contentSize.width, 30.f - 2.f + 6.f);
}

TEST(TextLayout, AlignmentInsideFixedDimensions) {
    LayoutOptions options;
    options.dimensions = Size(100, 80);
    options.hAlign = TextHAlignment::RIGHT;
    options.vAlign = TextVAlignment::CENTER;
    TextLayout l = layout("ab\nabcd", options);
    EXPECT_EQ(l.contentSize, Size(100, 80));
    EXPECT_FLOAT_EQ(l.lines[0].start.x, 80.f);
    EXPECT_FLOAT_EQ(l.lines[1].start.x, 60.f);
    // Text block 40 high centred in 80: its top at 60.
    EXPECT_FLOAT_EQ(l.lines[0].start.y, 60.f - 15.f);

    options.hAlign = TextHAlignment::CENTER;
    options.vAlign = TextVAlignment::BOTTOM;
    l = layout("ab", options);
    EXPECT_FLOAT_EQ(l.lines[0].start.x, 40.f);
    EXPECT_FLOAT_EQ(l.lines[0].start.y, 20.f - 15.f);

    // A fixed width wraps; a zero height follows the text.
    options.dimensions = Size(25, 0);
    l = layout("ab ab", options);
    EXPECT_EQ(l.contentSize, Size(25, 40));
}

TEST(TextLayout, MissingGlyphsHaveNoPictureButKeepTheirIndex) {
    TextLayout l = layout("a\u263Ab");
    ASSERT_EQ(l.characters.size(), 3u);
    EXPECT_EQ(l.characters[1].glyph, nullptr);
    EXPECT_NE(l.characters[2].glyph, nullptr);
}

}  // namespace
