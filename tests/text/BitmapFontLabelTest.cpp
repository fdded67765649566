// Bitmap-font labels from an AngelCode text font written by the test: 5 × 7 glyphs "A" and "B" side by
// side in a 32 × 8 page, a kerning pair A→B of −1.

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "widgets/EngineTestSupport.h"

using namespace engine;

namespace {

const char* kTinyFont =
    "info face=\"Tiny\" size=8 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 "
    "spacing=1,1 outline=0\n"
    "common lineHeight=9 base=7 scaleW=32 scaleH=8 pages=1 packed=0\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=3\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n"
    "char id=65 x=0 y=0 width=5 height=7 xoffset=0 yoffset=1 xadvance=6 page=0 chnl=15\n"
    "char id=66 x=6 y=0 width=5 height=7 xoffset=1 yoffset=1 xadvance=6 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-1\n";

class BitmapFontLabelTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setContentScaleFactor(1.f);
        assets.write("fonts/tiny.fnt", kTinyFont);
        enginetest::savePng(enginetest::surfaceFromRows(std::vector<std::string>(8, std::string(32, 'W')),
                                                        {{'W', Color4B::WHITE}}),
                            assets.path("fonts/tiny.png"));
        FileUtils::getInstance()->setSearchPaths({"fonts"});
    }
    std::vector<enginetest::DrawCall> draw(Node* node) {
        enginetest::RecordingRenderer renderer;
        node->visit(renderer, AffineTransform::identity());
        return renderer.calls;
    }
    enginetest::TempAssets assets;
};

TEST_F(BitmapFontLabelTest, MeasuresAndPlacesGlyphsFromTheFontFile) {
    Label* label = Label::createWithBMFont("tiny.fnt", "AB A", TextHAlignment::CENTER, 0, Vec2());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isBitmapFont());
    EXPECT_EQ(label->getBMFontFilePath(), "tiny.fnt");
    // A→B 6 − 1, B→space 6, space→A 3, then A's 6.
    EXPECT_EQ(label->getContentSize(), Size(20, 9));
    EXPECT_FLOAT_EQ(label->getLineHeight(), 9.f);

    label->setAnchorPoint(Vec2());  // label space = world space
    auto calls = draw(label);
    ASSERT_EQ(calls.size(), 3u);
    // Baseline 7 below the top (y 2); "A" from one pixel below the line's top down 7 pixels.
    EXPECT_EQ(calls[0].texRect, Rect(0, 0, 5, 7));
    EXPECT_EQ(calls[0].corners[0], Vec2(0, 1));
    EXPECT_EQ(calls[0].corners[2], Vec2(5, 8));
    // "B" at pen 5 plus its x offset 1.
    EXPECT_EQ(calls[1].texRect, Rect(6, 0, 5, 7));
    EXPECT_EQ(calls[1].corners[0], Vec2(6, 1));

    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getLetter(2), nullptr);
}

TEST_F(BitmapFontLabelTest, ImageOffsetWrapAndScale) {
    Label* shifted = Label::createWithBMFont("tiny.fnt", "A", TextHAlignment::LEFT, 0, Vec2(2, 1));
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(draw(shifted)[0].texRect, Rect(2, 1, 5, 7));

    Label* wrapped = Label::createWithBMFont("tiny.fnt", "AB AB", TextHAlignment::LEFT, 12, Vec2());
    EXPECT_EQ(wrapped->getContentSize(), Size(11, 18));

    // Font pixels are device pixels: twice the density, half the points.
    director()->setContentScaleFactor(2.f);
    Label* dense = Label::createWithBMFont("tiny.fnt", "AB A", TextHAlignment::LEFT, 0, Vec2());
    EXPECT_EQ(dense->getContentSize(), Size(10, 4.5f));
}

TEST_F(BitmapFontLabelTest, MissingOrBrokenFontsGiveNull) {
    enginetest::LogCapture log;
    EXPECT_EQ(Label::createWithBMFont("nothing.fnt", "A"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("nothing.fnt", "B"), nullptr);
    EXPECT_EQ(log.count("nothing.fnt"), 1u);

    assets.write("fonts/nopage.fnt", std::string(kTinyFont).replace(std::string(kTinyFont).find("tiny.png"), 8, "gone.png"));
    EXPECT_EQ(Label::createWithBMFont("nopage.fnt", "A"), nullptr);
    assets.write("fonts/garbage.fnt", "this is not a font\n");
    EXPECT_EQ(Label::createWithBMFont("garbage.fnt", "A"), nullptr);
    EXPECT_EQ(log.count("nopage.fnt"), 1u);
    EXPECT_EQ(log.count("garbage.fnt"), 1u);

    // A label keeps its font when a new one is refused.
    Label* label = Label::createWithBMFont("tiny.fnt", "A");
    EXPECT_FALSE(label->setBMFontFilePath("garbage.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), "tiny.fnt");
}

}  // namespace
