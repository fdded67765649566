/*
 * Parses a small text font and checks the values read from it, the glyph rectangles against the
 * page picture, and the errors for damaged input. The tests start from the same fixture text; the
 * damaged fonts are mostly that text with one edit, so the message expected belongs to that edit.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "TestSupport.h"
#include "engine/BMFontData.h"
#include "engine/FileUtils.h"

namespace {

// A missing fixture reads as an empty string, which the parser rejects, so a wrong path shows up
// as a failed parse.
std::string tinyFont() { return engine::FileUtils::getInstance()->getStringFromFile(datatest::fixturePath("fonts/tiny.fnt")); }

TEST(BMFontData, ReadsTheTestFont) {
    std::string error;
    auto font = engine::parseBMFont(tinyFont(), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "Tiny Test");
    EXPECT_EQ(font->size, 8);
    EXPECT_TRUE(font->unicode);
    // The format lists padding as up, right, down, left, so indexes 1 and 3 are the two sides.
    EXPECT_EQ(font->padding[1], 1);
    EXPECT_EQ(font->padding[3], 1);
    EXPECT_EQ(font->spacingX, 1);
    EXPECT_EQ(font->lineHeight, 9);
    EXPECT_EQ(font->base, 7);
    EXPECT_EQ(font->scaleW, 32);
    EXPECT_EQ(font->scaleH, 8);
    ASSERT_EQ(font->pageFiles, std::vector<std::string>{"tiny.png"});
    ASSERT_EQ(font->chars.size(), 4u);
    const engine::BMFontChar* one = font->findChar('1');
    ASSERT_TRUE(one);
    EXPECT_EQ(one->x, 12);
    EXPECT_EQ(one->width, 5);
    EXPECT_EQ(one->xOffset, -1);
    EXPECT_EQ(one->yOffset, 1);
    EXPECT_EQ(one->xAdvance, 5);
    EXPECT_EQ(font->findChar(' ')->xAdvance, 3);
    EXPECT_EQ(font->findChar('Z'), nullptr);
    // Kerning depends on the order of the pair: A then B moves closer by 1, while B then A has no
    // entry and gives 0.
    EXPECT_EQ(font->kerningAmount('A', 'B'), -1);
    EXPECT_EQ(font->kerningAmount('B', 'A'), 0);
    EXPECT_EQ(font->kerningAmount('1', '1'), 1);
}

TEST(BMFontData, PagePictureMatchesTheGlyphRectangles) {
    auto font = engine::parseBMFont(tinyFont());
    ASSERT_TRUE(font);
    SDL_Surface* page = IMG_Load(datatest::fixturePath("fonts/" + font->pageFiles[0]).c_str());
    ASSERT_TRUE(page) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(page, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(page);
    EXPECT_EQ(rgba->w, font->scaleW);
    EXPECT_EQ(rgba->h, font->scaleH);
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on any machine, so alpha is the
    // fourth byte. Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
    auto alphaAt = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
    for (const auto& [id, c] : font->chars) {
        int inked = 0;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) inked += alphaAt(x, y) > 0;
        // The space must be blank. The others need more than 8 visible pixels, so a rectangle that
        // catches just a few pixels of its neighbour fails.
        if (id == ' ') EXPECT_EQ(inked, 0);
        else EXPECT_GT(inked, 8) << static_cast<char>(id);
    }
    SDL_FreeSurface(rgba);
}

TEST(BMFontData, MalformedFontsNameTheProblem) {
    const std::string good = tinyFont();
    // Each row holds a name, the text and a part of the error expected. The edits match the
    // fixture's exact spacing and the messages count its lines from 1, so a change to tiny.fnt can
    // require changes here. Moving x from 12 to 30 puts a glyph 5 wide at 35, past the page width
    // of 32. The binary header is given its length of 8 because it contains zero bytes.
    datatest::expectEachRejected({
        {"empty", "", "info"},
        {"binary font", std::string("BMF\3\1\0\0\0", 8), "info"},
        {"no common", datatest::replaced(good, "common lineHeight", "commons lineHeight"), "common"},
        {"cut short", good.substr(0, good.find("char id=66")), "cut short"},
        {"kernings cut short", good.substr(0, good.find("kerning first=49")), "kernings"},
        {"letters in a number", datatest::replaced(good, "xadvance=6 ", "xadvance=six "), "line 6: bad xadvance"},
        {"missing required field", datatest::replaced(good, "width=5     height=7     xoffset=0     yoffset=1     xadvance=6     page=0  chnl=15\nchar id=66",
                                            "height=7 xadvance=6\nchar id=66"),
         "no width"},
        {"glyph outside the page", datatest::replaced(good, "x=12 ", "x=30 "), "outside"},
        {"glyph on a missing page", datatest::replaced(good, "xadvance=5     page=0", "xadvance=5     page=1"), "page"},
        {"page id out of range", datatest::replaced(good, "page id=0", "page id=3"), "out of range"},
        {"page without file", datatest::replaced(good, "page id=0 file=\"tiny.png\"", "page id=0"), "no file"},
        {"unclosed quote", datatest::replaced(good, "file=\"tiny.png\"", "file=\"tiny.png"), "line 3: unclosed quote"},
        {"stray word", datatest::replaced(good, "chars count=4", "chars count=4 extra"), "key=value"},
        {"zero line height", datatest::replaced(good, "lineHeight=9", "lineHeight=0"), "positive"},
    }, [](const std::string& text, std::string* error) { return engine::parseBMFont(text, error).has_value(); });
}

}  // namespace
