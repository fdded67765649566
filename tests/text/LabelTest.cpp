// TrueType labels over DejaVu Sans (a Debian font package), so results do not hang on the game's fonts.

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "text/Font.h"
#include "widgets/EngineTestSupport.h"

using namespace engine;
using enginetest::DrawCall;
using enginetest::RecordingRenderer;

namespace {

// Exercises labels from font lookup to the quads they draw, using an installed font behind the
// game's font names. The fixture writes the alias table before each test, so labels can be made by
// name; tests then read sizes, letter sprites or log lines, or pass a node to a recording renderer
// and compare the recorded quads. Expected widths come from SDL_ttf itself or from a second, plain
// label, so few font measurements are written down as constants. The last part drives a small
// subclass through the same base calls.
class LabelTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both requested names lead to the same installed font. CarterOne.ttf and Oingo.ttf are
        // left out of the table on purpose, because tests use them as fonts that cannot be found.
        assets.write("fonts/aliases.txt", "# requested name\tfile\nPoetsenOne-Regular.ttf\t" + enginetest::dejaVuSans() +
                                              "\niCiel Brush Up.ttf\t" + enginetest::dejaVuSans() + "\n");
    }
    Label* label(const std::string& text, float size = 20.f) {
        return Label::createWithTTF(text, "PoetsenOne-Regular.ttf", size);
    }
    // Visits the node with an identity parent transform and a fresh recorder, so the result holds
    // the quads of this one pass, in drawing order. Tests rely on that order to tell rings,
    // shadows, glyphs and letters apart.
    std::vector<DrawCall> draw(Node* node) {
        RecordingRenderer renderer;
        node->visit(renderer, AffineTransform::identity());
        return renderer.calls;
    }
    // The width SDL_ttf itself gives the text at the raster size labels use.
    static float ttfWidthInPoints(const std::string& text, float size) {
        // A font point is 1/72 inch, so at 9 dots per inch eight points make one pixel: size 20
        // becomes 320, which is 40 pixels, or two per label point. Multiplying by 16 before the
        // cast to int keeps fractions, as 10.5 becomes 168 and then 21 pixels.
        TTF_Font* font = TTF_OpenFontDPI(enginetest::dejaVuSans().c_str(), int(size * 16), 9, 9);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        TTF_CloseFont(font);
        return w / text::kGlyphPixelsPerPoint;
    }
    enginetest::TempAssets assets;
};

TEST_F(LabelTest, FontNamesResolveThroughTheAliasTableAndMissingFontsGiveNull) {
    enginetest::LogCapture log;
    EXPECT_NE(Label::createWithTTF("x", "iCiel Brush Up.ttf", 12), nullptr);  // a name with spaces
    EXPECT_NE(Label::createWithTTF("x", enginetest::dejaVuSans(), 12), nullptr);  // a path as it is
    EXPECT_EQ(log.lines.size(), 0u);

    EXPECT_EQ(Label::createWithTTF("x", "CarterOne.ttf", 12), nullptr);
    EXPECT_EQ(Label::createWithTTF("y", "CarterOne.ttf", 30), nullptr);
    // Two requests for the same missing name, even at different sizes, leave a single log line.
    EXPECT_EQ(log.count("CarterOne.ttf"), 1u);

    // Not a font at all: refused with a log line.
    assets.write("fonts/broken.ttf", "not a font");
    EXPECT_EQ(Label::createWithTTF("x", "fonts/broken.ttf", 12), nullptr);
    EXPECT_EQ(log.count("broken.ttf"), 1u);
}

TEST_F(LabelTest, ContentSizeFollowsTheFontMetricsWhateverTheScreen) {
    Label* hello = label("Hello", 20);
    ASSERT_NE(hello, nullptr);
    // Half a point is one raster pixel at two pixels per point, so the label may differ from
    // SDL_ttf by no more than that.
    EXPECT_NEAR(hello->getContentSize().width, ttfWidthInPoints("Hello", 20), 0.5f);
    EXPECT_GT(hello->getContentSize().height, 20.f);
    EXPECT_FLOAT_EQ(hello->getLineHeight(), hello->getContentSize().height);

    // The same label on a screen with another pixel density measures the same.
    Size before = hello->getContentSize();
    // The size in `before` was measured at the fixture's own content scale, so changing it here
    // shows that the scale does not enter the measurement.
    Director::getInstance()->setContentScaleFactor(3.f);
    EXPECT_EQ(label("Hello", 20)->getContentSize(), before);
    Director::getInstance()->setContentScaleFactor(1.f);

    // Fractional sizes are not rounded to whole points.
    EXPECT_LT(label("Hello", 10.5f)->getContentSize().width, label("Hello", 11.55f)->getContentSize().width);
    // If 11.55 were rounded to 12, these two widths would be equal and the strict comparison would
    // fail.
    EXPECT_LT(label("Hello", 11.55f)->getContentSize().width, label("Hello", 12)->getContentSize().width);
}

TEST_F(LabelTest, LayoutSettersReshapeTheBox) {
    Label* text = label("one two three four", 20);
    float oneLine = text->getContentSize().height;
    text->setWidth(80);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 80.f);
    // The height divided by that of a single line gives the number of lines, and rounding absorbs
    // float error.
    int lines = int(std::lround(text->getContentSize().height / oneLine));
    EXPECT_GE(lines, 3);

    text->setString("a\nb\nc");
    // A width of 0 lifts the fixed width of 80, leaving the two line breaks to make the three
    // lines.
    text->setWidth(0);
    float lineHeight = text->getLineHeight();
    EXPECT_FLOAT_EQ(text->getContentSize().height, 3 * lineHeight);
    text->setLineHeight(lineHeight * 0.81f);
    EXPECT_FLOAT_EQ(text->getLineHeight(), lineHeight * 0.81f);
    EXPECT_FLOAT_EQ(text->getContentSize().height, 3 * lineHeight * 0.81f);
    text->setLineSpacing(-9);
    // Three lines have two gaps, so a spacing of −9 takes 18 points off the height.
    EXPECT_FLOAT_EQ(text->getContentSize().height, 3 * lineHeight * 0.81f - 18.f);

    float narrow = label("Bonus")->getContentSize().width;
    Label* spaced = label("Bonus");
    spaced->setAdditionalKerning(3);
    // The extra kerning goes between letters only: five letters have four gaps, 12 points in all.
    EXPECT_NEAR(spaced->getContentSize().width, narrow + 4 * 3.f, 0.01f);
}

TEST_F(LabelTest, LettersCountSpacesAndBreaksWhichHaveNoSprite) {
    Label* bonus = label("Round Clear Bonus");
    ASSERT_EQ(bonus->getStringLength(), 17);
    for (int i = 0; i < 17; ++i) {
        // "Round" takes indices 0 to 4 and "Clear" 6 to 10, which puts the two spaces at 5 and 11.
        bool blank = i == 5 || i == 11;
        EXPECT_EQ(bonus->getLetter(i) == nullptr, blank) << i;
    }
    EXPECT_EQ(bonus->getLetter(-1), nullptr);
    // Valid indices run from 0 to 16; one step outside at either end gives null.
    EXPECT_EQ(bonus->getLetter(17), nullptr);

    Label* twoLines = label("ab\ncd");
    EXPECT_EQ(twoLines->getStringLength(), 5);
    EXPECT_EQ(twoLines->getLetter(2), nullptr);
    // Letters sit inside the label, the second line below the first.
    Sprite* a = twoLines->getLetter(0);
    // The line break occupies index 2, so "c" is letter 3.
    Sprite* c = twoLines->getLetter(3);
    ASSERT_TRUE(a && c);
    // The y axis points up, so the first line has the larger y.
    EXPECT_GT(a->getPositionY(), c->getPositionY());
    EXPECT_NEAR(a->getPositionX(), c->getPositionX(), 3.f);  // both start their line
    Rect box(Vec2(), twoLines->getContentSize());
    EXPECT_TRUE(box.containsPoint(a->getPosition()));
    EXPECT_TRUE(box.containsPoint(c->getPosition()));
}

TEST_F(LabelTest, LettersKeepTheirStateUntilTheTextChanges) {
    Label* title = label("Stage 1");
    scene->addChild(title);
    Sprite* s = title->getLetter(0);
    ASSERT_NE(s, nullptr);
    s->setScale(2.f);
    s->setOpacity(10);
    title->setTextColor(Color4B(235, 189, 86, 255));
    title->setAlignment(TextHAlignment::CENTER);
    // The colour and alignment calls above must not rebuild the letters either: the pointer and
    // the scale checked next cover all three calls.
    title->setString("Stage 1");  // the same text: nothing changes
    EXPECT_EQ(title->getLetter(0), s);
    EXPECT_FLOAT_EQ(s->getScale(), 2.f);

    // Holds a reference, so the sprite outlives its removal from the label and can still be asked
    // for its parent. While it lives, the new letter cannot be given the same address, which makes
    // the pointer comparison below meaningful.
    RefPtr<Sprite> old(s);
    title->setString("Stage 2");
    EXPECT_EQ(old->getParent(), nullptr);
    Sprite* fresh = title->getLetter(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.get());
    EXPECT_FLOAT_EQ(fresh->getScale(), 1.f);
}

TEST_F(LabelTest, LettersDrawInPlaceOfTheirGlyphTimesTheLabelColour) {
    Label* word = label("ab c");
    word->setTextColor(Color4B(235, 189, 86, 255));
    // Recorded before any letter sprite is requested; the later checks compare against these plain
    // glyph quads.
    std::vector<DrawCall> glyphs = draw(word);
    ASSERT_EQ(glyphs.size(), 3u);  // three glyphs, the space draws nothing

    // Letter 0 takes over the first glyph: same place, drawn after the label's own glyphs.
    Sprite* a = word->getLetter(0);
    std::vector<DrawCall> withLetter = draw(word);
    // Still three quads: the sprite replaces its glyph and is not drawn on top of it.
    ASSERT_EQ(withLetter.size(), 3u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(withLetter.back().corners[k].x, glyphs[0].corners[k].x, 1e-3f);
        EXPECT_NEAR(withLetter.back().corners[k].y, glyphs[0].corners[k].y, 1e-3f);
    }
    EXPECT_EQ(withLetter.back().texRect, glyphs[0].texRect);

    a->setOpacity(0);  // a faded letter hides its glyph
    EXPECT_EQ(draw(word).size(), 2u);

    a->setOpacity(255);
    word->setColor(Color3B{128, 128, 128});
    // Opacity must reach alpha alone. If it also scaled the colour channels, red would come out
    // near 59 and not 118.
    word->setOpacity(128);
    std::vector<DrawCall> tinted = draw(word);
    ASSERT_EQ(tinted.size(), 3u);
    // (235·128, 189·128, 86·128, 255·128) / 255, for the label's glyphs and the letter alike.
    for (const DrawCall& call : tinted) EXPECT_EQ(call.color, Color4B(118, 95, 43, 128));

    // Moving the letter moves only its picture.
    a->setPosition(a->getPosition() + Vec2(0, 10));
    // The letter is still the last quad drawn, so back() picks it, now 10 points above its
    // original place.
    EXPECT_NEAR(draw(word).back().corners[0].y, glyphs[0].corners[0].y + 10, 1e-3f);
}

TEST_F(LabelTest, OutlineShadowAndUnderlineDrawBehindAndBelow) {
    Label* plain = label("Hi");
    Label* ringed = label("Hi");
    ringed->enableOutline(Color4B(47, 32, 0, 255), 2);
    EXPECT_EQ(ringed->getOutlineSize(), 2);
    // The outline adds 2 points on the left and 2 on the right.
    EXPECT_FLOAT_EQ(ringed->getContentSize().width, plain->getContentSize().width + 4.f);

    std::vector<DrawCall> calls = draw(ringed);
    // "Hi" has two glyphs, so there are two rings followed by two glyphs, and call i + 2 is the
    // glyph that belongs to ring i.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].color, Color4B(47, 32, 0, 255));  // rings first
    EXPECT_EQ(calls[1].color, Color4B(47, 32, 0, 255));
    EXPECT_EQ(calls[2].color, Color4B::WHITE);
    // Each ring surrounds its glyph by the outline width on every side.
    for (int i = 0; i < 2; ++i) {
        const DrawCall& ring = calls[i];
        const DrawCall& glyph = calls[i + 2];
        EXPECT_NEAR(glyph.corners[0].x - ring.corners[0].x, 2.f, 0.51f);
        EXPECT_NEAR(glyph.corners[0].y - ring.corners[0].y, 2.f, 0.51f);
        EXPECT_NEAR(ring.corners[2].x - glyph.corners[2].x, 2.f, 0.51f);
        EXPECT_NEAR(ring.corners[2].y - glyph.corners[2].y, 2.f, 0.51f);
    }

    Label* shadowed = label("Hi");
    shadowed->enableShadow(Color4B::BLACK, Size(2, -2), 0);
    calls = draw(shadowed);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].color, Color4B::BLACK);
    // Both shadows come before both glyphs, so call 0 is the shadow of call 2.
    EXPECT_FLOAT_EQ(calls[0].corners[0].x - calls[2].corners[0].x, 2.f);
    EXPECT_FLOAT_EQ(calls[0].corners[0].y - calls[2].corners[0].y, -2.f);

    Label* link = label("Privacy Policy\nx");
    link->enableUnderline();
    calls = draw(link);
    size_t solids = 0;
    // The recorder stores a null texture for solid quads, which separates the underline bars from
    // the glyphs.
    for (const DrawCall& call : calls) solids += call.texture == nullptr;
    EXPECT_EQ(solids, 2u);  // one bar per line

    ringed->disableEffect();
    // Without the outline, the 4 extra points of width must go too.
    EXPECT_EQ(ringed->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, GlyphPicturesLiveInTexturePages) {
    std::vector<DrawCall> calls = draw(label("W"));
    ASSERT_EQ(calls.size(), 1u);
    const Texture2D& page = *calls[0].texture;
    ASSERT_TRUE(page.hasPixels());
    const Rect& r = calls[0].texRect;
    int inked = 0;
    for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y)
        for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x) inked += enginetest::texel(page, x, y).a > 128;
    // More than an eighth of the rectangle must be mostly opaque, which a blank or misplaced
    // rectangle in the page would not reach.
    EXPECT_GT(inked, int(r.size.width * r.size.height / 8));
    // The quad is the picture's size at two pixels per point.
    EXPECT_FLOAT_EQ(calls[0].corners[1].x - calls[0].corners[0].x, r.size.width / 2);
}

// A game label class configures itself through the label's own calls.
class TitleLabel : public Label {
public:
    // The font is set only if init() succeeded. On success the new object's reference is handed to
    // the autorelease pool, so the caller must retain the label or add it to a parent to keep it;
    // on failure release() gives it up at once and the caller gets null.
    static TitleLabel* create(const std::string& font) {
        auto* l = new TitleLabel();
        if (l->init() && l->setTTFConfig(TTFConfig(font, 36))) {
            l->autorelease();
            return l;
        }
        l->release();
        return nullptr;
    }
    const char* getClassName() const override { return "TitleLabel"; }
};

TEST_F(LabelTest, SubclassesConfigureThroughTheBaseCalls) {
    TitleLabel* title = TitleLabel::create("PoetsenOne-Regular.ttf");
    ASSERT_NE(title, nullptr);
    title->setString("Go");
    EXPECT_EQ(title->getString(), "Go");
    EXPECT_TRUE(title->isCascadeOpacityEnabled());
    EXPECT_FALSE(title->isBitmapFont());
    EXPECT_FLOAT_EQ(title->getTTFConfig().fontSize, 36.f);
    Size before = title->getContentSize();
    // The name is absent from the alias table and from the asset folder, so the call returns false
    // and must leave the working font in place.
    EXPECT_FALSE(title->setTTFConfig(TTFConfig("Oingo.ttf", 10)));  // refused: the label is unchanged
    EXPECT_EQ(title->getContentSize(), before);
    EXPECT_EQ(TitleLabel::create("Oingo.ttf"), nullptr);
}

}  // namespace
