/*
 * Checks how sprite sheet descriptions become frame descriptors, across formats 0 to 3. Some tests
 * read fixture lists and others assemble small lists with the helpers below, then compare
 * rectangles, offsets, original sizes, aliases and the texture name. One test goes on to the
 * picture itself and compares pixels, which ties the meaning of a rotated frame to real image
 * data. The rest cover lists that must be refused with a reason, and the parsers for
 * brace-delimited geometry text.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameList.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrameDescriptor;
using engine::Vec2;

namespace {

std::string readFixture(const std::string& name) {
    return engine::FileUtils::getInstance()->getStringFromFile(datatest::fixturePath(name));
}

// The metadata argument goes in as a complete key and dictionary, or as nothing at all for a list
// without metadata.
std::string frameList(const std::string& frames, const std::string& metadata) {
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames + "</dict>" + metadata +
           "</dict></plist>";
}

// The frame and source size go in as raw text, so a caller can pass malformed geometry and leave
// the rest of the entry sound.
std::string format2Frame(const std::string& name, const std::string& frame, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>" +
           sourceSize + "</string></dict>";
}

TEST(SpriteFrameList, Format2FramesWithTrimAndRotation) {
    std::string error;
    // The second argument is the list's own name, from which a texture name can be derived when
    // the metadata gives none.
    auto list = engine::parseSpriteFrameList(readFixture("sheet_format2.plist"), "main_game.plist", &error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->format, 2);
    EXPECT_EQ(list->textureFileName, "main_game.png");
    EXPECT_EQ(list->textureSize, Size(512, 512));
    ASSERT_EQ(list->frames.size(), 2u);

    const SpriteFrameDescriptor& ball = list->frames[0];
    EXPECT_EQ(ball.name, "ball_red.png");
    EXPECT_EQ(ball.rect, Rect(2, 2, 74, 74));
    EXPECT_FALSE(ball.rotated);
    EXPECT_EQ(ball.originalSize, Size(74, 74));

    const SpriteFrameDescriptor& bar = list->frames[1];
    EXPECT_EQ(bar.name, "setting_slider_bar.png");
    EXPECT_EQ(bar.rect, Rect(78, 2, 300, 24));  // unrotated size, as shown
    EXPECT_TRUE(bar.rotated);
    EXPECT_EQ(bar.offset, Vec2(-3, 2));
    EXPECT_EQ(bar.originalSize, Size(308, 32));  // the content size of a trimmed frame
    EXPECT_EQ(bar.sourceColorRect, Rect(1, 0, 300, 24));
}

TEST(SpriteFrameList, Format3FramesWithAliasesAndDerivedTextureName) {
    std::string error;
    auto list = engine::parseSpriteFrameList(readFixture("sheet_format3.plist"), "sheets/mama.plist", &error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->format, 3);
    // Derived from the list's name: the folder is kept and the extension .plist is replaced by
    // .png.
    EXPECT_EQ(list->textureFileName, "sheets/mama.png");  // no textureFileName in the metadata
    ASSERT_EQ(list->frames.size(), 1u);
    const SpriteFrameDescriptor& foot = list->frames[0];
    EXPECT_EQ(foot.name, "foot.png");
    EXPECT_EQ(foot.rect, Rect(10, 20, 40, 30));
    EXPECT_TRUE(foot.rotated);
    EXPECT_EQ(foot.offset, Vec2(1, -2));
    EXPECT_EQ(foot.originalSize, Size(44, 36));
    // Centred trim (2, 3) moved by the offset: right 1, down 2 (the offset's y is up).
    EXPECT_EQ(foot.sourceColorRect, Rect(3, 5, 40, 30));
    EXPECT_EQ(foot.aliases, (std::vector<std::string>{"foot_copy.png", "Mama/foot.png"}));
}

// rotated_sheet.png holds one picture twice: as it is ("up.png") and turned 90° clockwise ("up_rotated.png").
// Picture pixel (px, py), py from the top, of a rotated frame lies at texture (x + h − 1 − py, y + px).
TEST(SpriteFrameList, RotatedFixtureFollowsTheClockwiseConvention) {
    std::string error;
    auto list = engine::parseSpriteFrameList(readFixture("rotated_sheet.plist"), "rotated_sheet.plist", &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->frames.size(), 2u);
    const SpriteFrameDescriptor& plain = list->frames[0];
    const SpriteFrameDescriptor& turned = list->frames[1];
    ASSERT_EQ(plain.name, "up.png");
    ASSERT_FALSE(plain.rotated);
    ASSERT_TRUE(turned.rotated);
    // A rotated frame takes up a rectangle in the texture with its sides swapped, but the
    // descriptor keeps width and height as displayed. Code that reads the texture has to swap them
    // itself, as the pixel loop below does.
    EXPECT_EQ(turned.rect.size, plain.rect.size);  // both give the picture's size as shown
    EXPECT_EQ(turned.originalSize, Size(6, 10));

    SDL_Surface* loaded = IMG_Load(datatest::fixturePath(list->textureFileName).c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // The loaded surface may have any pixel layout. RGBA32 fixes 4 bytes a pixel in the order red,
    // green, blue, alpha, which the pixel lambda relies on.
    SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto pixel = [&](float x, float y) {
        // Rows are stepped by pitch, not by width * 4, because SDL may pad each row.
        const uint8_t* p = static_cast<const uint8_t*>(sheet->pixels) + static_cast<int>(y) * sheet->pitch +
                           static_cast<int>(x) * 4;
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    const int w = static_cast<int>(plain.rect.size.width), h = static_cast<int>(plain.rect.size.height);
    // Makes sure the upright copy is the right way up first; otherwise two pictures wrong in the
    // same way could still match each other.
    EXPECT_EQ(pixel(plain.rect.origin.x, plain.rect.origin.y)[0], 255);  // the picture's top is red
    // Walks the picture as displayed and looks each pixel up in both copies. For px = 0, py = 0
    // the turned copy is read at x + h - 1, y, its top right corner; raising px moves down the
    // texture and raising py moves left, so the picture's top row runs down the right edge.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            ASSERT_EQ(pixel(turned.rect.origin.x + h - 1 - py, turned.rect.origin.y + px),
                      pixel(plain.rect.origin.x + px, plain.rect.origin.y + py))
                << px << "," << py;
    SDL_FreeSurface(sheet);
}

TEST(SpriteFrameList, Formats0And1AndListsWithoutMetadata) {
    const std::string format0 =
        "<key>old.png</key><dict><key>x</key><integer>4</integer><key>y</key><integer>8</integer>"
        "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
        "<key>offsetX</key><real>1</real><key>offsetY</key><real>0</real>"
        "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>-12</integer></dict>";
    std::string error;
    auto list = engine::parseSpriteFrameList(
        frameList(format0, "<key>metadata</key><dict><key>format</key><integer>0</integer></dict>"), "old", &error);
    ASSERT_TRUE(list) << error;
    // A list name without an extension simply gets .png added.
    EXPECT_EQ(list->textureFileName, "old.png");
    EXPECT_EQ(list->frames[0].rect, Rect(4, 8, 10, 12));
    // The list gives the original height as -12; the sign is dropped.
    EXPECT_EQ(list->frames[0].originalSize, Size(14, 12));
    // The format 0 entry has no such rectangle, so it is worked out: the centred trim is (14 - 10)
    // / 2 = 2 across and (12 - 12) / 2 = 0 down, and the offset of 1 moves it right to 3.
    EXPECT_EQ(list->frames[0].sourceColorRect, Rect(3, 0, 10, 12));

    const std::string format1 =
        "<key>a.png</key><dict><key>frame</key><string>{ {0, 0}, {8, 6} }</string>"
        "<key>offset</key><string>{0,0}</string><key>sourceColorRect</key><string>{{1,1},{8,6}}</string>"
        "<key>sourceSize</key><string>{10,8}</string></dict>";
    list = engine::parseSpriteFrameList(frameList(format1, ""), "a.plist", &error);
    ASSERT_TRUE(list) << error;
    // With no metadata to name a format, the list is read as format 1. Its entry has no rotated
    // key either, which counts as not rotated.
    EXPECT_EQ(list->format, 1);
    EXPECT_FALSE(list->frames[0].rotated);
    EXPECT_EQ(list->frames[0].rect, Rect(0, 0, 8, 6));
    EXPECT_EQ(list->frames[0].originalSize, Size(10, 8));
}

TEST(SpriteFrameList, MalformedListsGiveAReasonAndNothing) {
    const std::string meta2 = "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>";
    // A valid frame placed ahead of a bad one shows that a single bad entry rejects the whole list
    // instead of being skipped.
    const std::string good = format2Frame("ok.png", "{{0,0},{4,4}}", "{4,4}");
    // The third text in a case is what the reason should mention, often the name of the frame or
    // field at fault, so that someone editing a sheet can find it.
    datatest::expectEachRejected({
        {"not XML", "{{0,0},{4,4}}", "XML"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "frames"},
        {"root is an array", "<plist><array/></plist>", "root"},
        {"unknown format", frameList(good, "<key>metadata</key><dict><key>format</key><integer>7</integer></dict>"),
         "format"},
        {"frame is text", frameList("<key>x.png</key><string>hello</string>", meta2), "x.png"},
        {"rect with three numbers", frameList(good + format2Frame("bad.png", "{{0,0},{4}}", "{4,4}"), meta2),
         "bad.png"},
        {"rect with letters", frameList(format2Frame("bad.png", "{{0,0},{w,4}}", "{4,4}"), meta2), "frame"},
        {"unbalanced braces", frameList(format2Frame("bad.png", "{{0,0},{4,4}", "{4,4}"), meta2), "frame"},
        {"missing source size", frameList("<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                                          "</dict>", meta2),
         "sourceSize"},
        {"negative size", frameList(format2Frame("bad.png", "{{0,0},{-4,4}}", "{4,4}"), meta2), "negative"},
        {"aliases not a list", frameList("<key>f.png</key><dict><key>textureRect</key><string>{{0,0},{1,1}}"
                                         "</string><key>spriteSourceSize</key><string>{1,1}</string>"
                                         "<key>aliases</key><string>g.png</string></dict>",
                                         "<key>metadata</key><dict><key>format</key><integer>3</integer></dict>"),
         "aliases"},
    }, [](const std::string& text, std::string* error) {
        return engine::parseSpriteFrameList(text, "list.plist", error).has_value();
    });
}

TEST(SpriteFrameList, GeometryTextParsers) {
    engine::Rect r;
    engine::Vec2 p;
    engine::Size s;
    EXPECT_TRUE(engine::parseRectText("{{1.5,-2},{3,4}}", r));
    EXPECT_EQ(r, Rect(1.5f, -2, 3, 4));
    // Spaces are accepted around the braces as well as after the comma.
    EXPECT_TRUE(engine::parsePointText(" {-0.5, 7} ", p));
    EXPECT_EQ(p, Vec2(-0.5f, 7));
    EXPECT_TRUE(engine::parseSizeText("{10,20}", s));
    EXPECT_EQ(s, Size(10, 20));
    // Besides wrong counts and stray braces, the list has two texts that common number parsers
    // accept: nan, and 1e999, which overflows to infinity. Neither may end up in a coordinate.
    for (const char* bad : {"", "{}", "{1}", "{1,2,3}", "1,2", "{1,,2}", "{1,2}}", "{nan,1}", "{1e999,1}"}) {
        EXPECT_FALSE(engine::parsePointText(bad, p)) << bad;
    }
    // A rectangle needs two nested pairs, so a lone point or size is not taken for one.
    EXPECT_FALSE(engine::parseRectText("{1,2}", r));
}

}  // namespace
