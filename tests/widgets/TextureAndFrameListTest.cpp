// Pictures and frame lists from disk: rotated and trimmed frames, formats 2 and 3, bad input, asynchronous
// loads, and which textures survive removeUnusedTextures.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "resources/AsyncTextureControl.h"
#include "widgets/EngineTestSupport.h"

using namespace engine;
using enginetest::Pixel;

namespace {

// Writes small pictures and property lists into a temporary asset folder, loads them through the
// frame and texture caches, and checks the frames, drawn pixels, log lines and callbacks that
// result. Pictures are written as rows of palette letters, and SamplingRenderer turns what was
// drawn back into such rows, so expected images can be read in the source. The asynchronous tests
// follow a fixed order: request, waitForQueue() to finish the loading, then stepFrames(), during
// which the callbacks run.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255),
    kCyan(0, 255, 255, 255), kMagenta(255, 0, 255, 255);
// Used both ways: letters become pixels when a sheet is written, and pixels become letters in
// rows(). The colours therefore have to stay distinct, or a cell could read back as the wrong
// letter.
const std::vector<Pixel> kPalette = {{'R', kRed}, {'G', kGreen}, {'B', kBlue},
                                     {'Y', kYellow}, {'C', kCyan}, {'M', kMagenta}};

// The arrow picture, as it should appear (4 × 2 pixels, top row first):
//     R R G G
//     Y Y C C
// In the sheet it is stored turned a quarter clockwise (its top along the right edge) at (0, 0), 2 × 4 pixels,
// and a plain copy of the same picture at (4, 0).
const std::vector<std::string> kSheet = {
    "YR" "..RRGG",
    "YR" "..YYCC",
    "CG" "......",
    "CG" "......",
};

// Only the texture name varies, so tests can point the same two frames at a good, corrupt or
// absent picture. The turned frame's rectangle gives the upright size 4 × 2, though it takes up 2
// × 4 pixels in the sheet. Its offset follows from the trimming: the kept part starts at x 2 and
// is 4 wide, so its middle is at 4, one right of the middle of the 6 wide source.
std::string format2List(const std::string& texture) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>arrow_turned.png</key><dict>
    <key>frame</key><string>{{0,0},{4,2}}</string>
    <key>offset</key><string>{1,0}</string>
    <key>rotated</key><true/>
    <key>sourceColorRect</key><string>{{2,1},{4,2}}</string>
    <key>sourceSize</key><string>{6,4}</string>
  </dict>
  <key>arrow.png</key><dict>
    <key>frame</key><string>{{4,0},{4,2}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{4,2}}</string>
    <key>sourceSize</key><string>{4,2}</string>
  </dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>)" + texture + R"(</string><key>size</key><string>{8,4}</string></dict>
</dict></plist>)";
}

// Holds the same kind of data as the format 2 list under other keys, such as textureRect and
// textureRotated, and adds a list of aliases for a frame.
const char* kFormat3List = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>egg_red.png</key><dict>
    <key>aliases</key><array><string>egg_default.png</string></array>
    <key>spriteOffset</key><string>{0,0}</string>
    <key>spriteSize</key><string>{4,2}</string>
    <key>spriteSourceSize</key><string>{4,2}</string>
    <key>textureRect</key><string>{{0,0},{4,2}}</string>
    <key>textureRotated</key><true/>
  </dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>3</integer><key>textureFileName</key><string>eggs.png</string></dict>
</dict></plist>)";

// Renders quads the way the renderer contract reads: texture rectangles, turned a quarter clockwise when
// `rotated`, mapped onto axis-aligned quads; one sample per whole-point cell of the output.
class SamplingRenderer : public enginetest::RecordingRenderer {
public:
    // Cells start out transparent, so whatever no quad covers reads back as '.'.
    explicit SamplingRenderer(int w, int h) : width(w), height(h), pixels(size_t(w * h), Color4B(0, 0, 0, 0)) {}
    void drawTexturedQuad(const Texture2D* texture, const Rect& r, bool rotated, const Vec2 (&c)[4],
                          const DrawState& state) override {
        // Keeps the base class's recording working alongside the sampling.
        RecordingRenderer::drawTexturedQuad(texture, r, rotated, c, state);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Takes the middle of the cell as a fraction of the quad, u from the left and v
                // from the bottom. Corner 0 is the lower left, 1 lies along x from it and 3 along
                // y. For a quad from x 2 to 6, cell 2 gives u = (2.5 − 2) / 4 = 0.125.
                float u = (x + 0.5f - c[0].x) / (c[1].x - c[0].x), v = (y + 0.5f - c[0].y) / (c[3].y - c[0].y);
                // The range excludes 1, so quads that share an edge do not both claim a cell on
                // it.
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                // In a turned frame the picture's height runs across the sheet and its width runs
                // down it. For the arrow's upper left cell, u = 0.125 and v = 0.75 give tx = 0.75
                // × 2 = 1.5 and ty = 0.125 × 4 = 0.5, which is column 1 of row 0, an R.
                float tx = rotated ? r.getMinX() + v * r.size.height : r.getMinX() + u * r.size.width;
                // Texture rows count from the top while v counts from the bottom, hence 1 − v for
                // an upright frame.
                float ty = rotated ? r.getMinY() + u * r.size.width : r.getMinY() + (1 - v) * r.size.height;
                // A later quad simply replaces the cell. Nothing is blended, and the draw state
                // plays no part in the sampled colour.
                pixels[size_t(y * width + x)] = enginetest::texel(*texture, int(std::floor(tx)), int(std::floor(ty)));
            }
    }
    // Rows from the top, one letter per cell (palette keys, '.' for transparent).
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        // Row 0 of the pixels is the bottom one, so going down from the highest row puts the
        // picture's top first.
        for (int y = height - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // Stays '.' for a colour that matches no palette entry exactly, not just for
                // transparent cells.
                char key = '.';
                for (const Pixel& p : kPalette)
                    if (p.color == pixels[size_t(y * width + x)]) key = p.key;
                row += key;
            }
            out.push_back(row);
        }
        return out;
    }
    int width, height;
    std::vector<Color4B> pixels;
};

// Fixture with its own asset folder, which holds sheet.png from the start, and a log capture for
// counting reports. A test writes the lists and further pictures it needs before asking the caches
// for them.
class TextureAndFrameListTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setContentScaleFactor(1.f);  // one texture pixel per point keeps the pictures readable
        enginetest::savePng(enginetest::surfaceFromRows(kSheet, kPalette), assets.path("sheet.png"));
    }
    SpriteFrameCache& frames() { return *SpriteFrameCache::getInstance(); }
    enginetest::TempAssets assets;
    enginetest::LogCapture log;
};

TEST_F(TextureAndFrameListTest, RotatedAndTrimmedFramesComeOutTheRightWayUp) {
    assets.write("sheet.plist", format2List("sheet.png"));
    frames().addSpriteFramesWithFile("sheet.plist");
    // Stops here if the list failed to load, since the lines below use its frames.
    ASSERT_EQ(frames().size(), 2u);
    SpriteFrame* turned = frames().getSpriteFrameByName("arrow_turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the upright 4 × 2 size. The turn is carried by isRotated() alone.
    EXPECT_EQ(turned->getRect(), Rect(0, 0, 4, 2));
    // A trimmed frame's sprite has the untrimmed size.
    EXPECT_EQ(turned->getOriginalSize(), Size(6, 4));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("arrow_turned.png")->getContentSize(), Size(6, 4));

    // Drawn whole through a progress bar at 100 %: the untrimmed 6 × 4 box, the picture one point right of
    // centre (offset {1,0}), right way up.
    ProgressTimer* shown = ProgressTimer::create(Sprite::createWithSpriteFrameName("arrow_turned.png"));
    shown->setType(ProgressTimer::Type::BAR);
    shown->setPercentage(100);
    // Anchored at its lower left corner and drawn with the identity transform, the picture fills
    // the renderer's cells from (0, 0).
    shown->setAnchorPoint(Vec2());
    SamplingRenderer renderer(6, 4);
    shown->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.rows(), (std::vector<std::string>{"......", "..RRGG", "..YYCC", "......"}));

    // A sprite of the frame draws it the same way.
    Sprite* sprite = Sprite::createWithSpriteFrameName("arrow_turned.png");
    sprite->setAnchorPoint(Vec2());
    // A fresh renderer, because cells keep what earlier draws left in them.
    SamplingRenderer spriteRenderer(6, 4);
    sprite->visit(spriteRenderer, AffineTransform::identity());
    EXPECT_EQ(spriteRenderer.rows(), renderer.rows());

    // The plain copy draws the same picture.
    ProgressTimer* plain = ProgressTimer::create(Sprite::createWithSpriteFrameName("arrow.png"));
    plain->setType(ProgressTimer::Type::BAR);
    plain->setPercentage(100);
    plain->setAnchorPoint(Vec2());
    // The plain frame was not trimmed, so 4 × 2 cells hold it without a border.
    SamplingRenderer plainRenderer(4, 2);
    plain->visit(plainRenderer, AffineTransform::identity());
    EXPECT_EQ(plainRenderer.rows(), (std::vector<std::string>{"RRGG", "YYCC"}));

    // Half of the turned frame, left to right: the left half of the picture only.
    shown->setMidpoint(Vec2(0, 0));
    // Midpoint x 0 with a change rate of 1 across and 0 upwards makes the bar grow from the left
    // at full height.
    shown->setBarChangeRate(Vec2(1, 0));
    // The percentage applies to the untrimmed 6 wide box, so three columns are shown. The picture
    // begins in the third, which leaves a single column of it.
    shown->setPercentage(50);
    SamplingRenderer half(6, 4);
    shown->visit(half, AffineTransform::identity());
    EXPECT_EQ(half.rows(), (std::vector<std::string>{"......", "..R...", "..Y...", "......"}));
}

TEST_F(TextureAndFrameListTest, QuadCornersMapToThePictureCorners) {
    assets.write("sheet.plist", format2List("sheet.png"));
    frames().addSpriteFramesWithFile("sheet.plist");
    // Corners bottom-left, bottom-right, top-right, top-left of the arrow: Y, C, G, R.
    for (const char* name : {"arrow_turned.png", "arrow.png"}) {
        SpriteFrame* frame = frames().getSpriteFrameByName(name);
        const Texture2D& sheet = *frame->getTexture();
        // Gives one texture coordinate pair per quad corner, as fractions of the sheet, with the
        // turn already worked in.
        QuadTexCoords c = quadTexCoords(sheet, frame->getRectInPixels(), frame->isRotated());
        std::string corners;
        for (int k = 0; k < 4; ++k) {
            // Step half a pixel inwards from each corner before sampling.
            float cu = (c.u[0] + c.u[1] + c.u[2] + c.u[3]) / 4, cv = (c.v[0] + c.v[1] + c.v[2] + c.v[3]) / 4;
            // The mean of the corners tells which way is inwards. In the 8 wide sheet the plain
            // arrow's right edge has u = 1, which would read column 8, past the last one; half a
            // pixel less gives 7.5 and so column 7.
            float u = c.u[k] + (cu > c.u[k] ? 0.5f : -0.5f) / float(sheet.getPixelsWide());
            float v = c.v[k] + (cv > c.v[k] ? 0.5f : -0.5f) / float(sheet.getPixelsHigh());
            Color4B texel = enginetest::texel(sheet, int(u * float(sheet.getPixelsWide())), int(v * float(sheet.getPixelsHigh())));
            // A colour outside the palette adds no letter, so the string comes out short and the
            // comparison fails.
            for (const Pixel& p : kPalette)
                if (p.color == texel) corners += p.key;
        }
        EXPECT_EQ(corners, "YCGR") << name;
    }
}

TEST_F(TextureAndFrameListTest, Format3FramesAndTheirAliases) {
    // The sheet is just the turned picture, 2 pixels wide and 4 high, although the list describes
    // the frame as 4 × 2.
    enginetest::savePng(enginetest::surfaceFromRows({"YR", "YR", "CG", "CG"}, kPalette), assets.path("eggs.png"));
    assets.write("eggs.plist", kFormat3List);
    frames().addSpriteFramesWithFile("eggs.plist");
    SpriteFrame* egg = frames().getSpriteFrameByName("egg_red.png");
    ASSERT_NE(egg, nullptr);
    // An alias leads to the same frame object, not to a copy.
    EXPECT_EQ(frames().getSpriteFrameByName("egg_default.png"), egg);
    EXPECT_TRUE(egg->isRotated());
    EXPECT_EQ(egg->getOriginalSize(), Size(4, 2));
    EXPECT_EQ(egg->getTexture()->getPixelsWide(), 2);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TextureAndFrameListTest, BadListsAndPicturesAddNothing) {
    struct Case {
        const char* name;
        std::string list;
        std::string picture;  // empty: the good sheet
    };
    // The first two fail as lists. In the last the list is fine, but the picture has a PNG
    // signature followed by junk, so it looks like a PNG until it is decoded.
    const Case cases[] = {
        {"truncated list", format2List("sheet.png").substr(0, 300), ""},
        {"not a property list", "frames: none", ""},
        {"corrupt picture", format2List("broken.png"), "\x89PNG\r\n\x1a\n garbage"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        if (!c.picture.empty()) assets.write("broken.png", c.picture);
        // The cases reuse one file name, so a list that failed must be read again when it is next
        // asked for.
        assets.write("bad.plist", c.list);
        frames().addSpriteFramesWithFile("bad.plist");
        // Nothing may be left half added: a list that breaks partway contributes no frames at all.
        EXPECT_EQ(frames().size(), 0u) << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
    }
    // A missing list is said once, however often it is asked for.
    log.lines.clear();
    frames().addSpriteFramesWithFile("none.plist");
    frames().addSpriteFramesWithFile("none.plist");
    EXPECT_EQ(frames().size(), 0u);
    // Stops the test before lines[0] is read from an empty log.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("missing frame list: none.plist"), std::string::npos) << log.lines[0];
}

// An absent picture is treated differently from a corrupt one: the frames are still added, with
// the sizes from the list, on a texture that has no pixels. The absence is logged once although
// two frames share the texture.
TEST_F(TextureAndFrameListTest, AListWithoutItsPictureKeepsNamesAndSizes) {
    assets.write("lonely.plist", format2List("not_shipped.png"));
    frames().addSpriteFramesWithFile("lonely.plist");
    ASSERT_NE(frames().getSpriteFrameByName("arrow_turned.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("arrow_turned.png")->getOriginalSize(), Size(6, 4));
    EXPECT_FALSE(frames().getSpriteFrameByName("arrow.png")->getTexture()->hasPixels());
    EXPECT_EQ(log.count("not_shipped.png"), 1u);
}

TEST_F(TextureAndFrameListTest, AsyncLoadsCompleteOncePerRequestInALaterFrame) {
    enginetest::savePng(enginetest::surfaceFromRows({"RG"}, kPalette), assets.path("b.png"));
    std::map<std::string, std::vector<Texture2D*>> results;
    // The callback runs after this lambda has returned, so it takes its own copy of the file name.
    // The results map is captured by reference and lives until the end of the test.
    auto request = [&](const std::string& file) {
        TextureCache::getInstance()->addImageAsync(file, [&results, file](Texture2D* t) { results[file].push_back(t); });
    };
    request("sheet.png");
    request("b.png");
    request("missing.png");
    request("b.png");  // twice: answered twice, one texture
    // Waits for the loading to finish but delivers nothing, which the next check relies on.
    TextureCache::getInstance()->waitForQueue();
    EXPECT_TRUE(results.empty());  // nothing runs off the main thread or before a frame
    stepFrames(1);
    ASSERT_EQ(results.size(), 3u);
    ASSERT_EQ(results["sheet.png"].size(), 1u);
    ASSERT_EQ(results["b.png"].size(), 2u);
    EXPECT_EQ(results["b.png"][0], results["b.png"][1]);
    // A failed load is still answered, with null, so callers waiting for a set of files can finish
    // counting.
    EXPECT_EQ(results["missing.png"], (std::vector<Texture2D*>{nullptr}));
    EXPECT_EQ(log.count("missing.png"), 1u);
    Texture2D* sheet = results["sheet.png"][0];
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getPixelsWide(), 8);
    // Column 1 of the sheet's top row is R, so texel() counts rows from the top.
    EXPECT_EQ(enginetest::texel(*sheet, 1, 0), kRed);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("sheet.png"), sheet);
    // The synchronous call finds the texture that the asynchronous one stored.
    EXPECT_EQ(TextureCache::getInstance()->addImage("sheet.png"), sheet);

    // Already cached: still answered in a later frame, never inside the call.
    bool answered = false;
    TextureCache::getInstance()->addImageAsync("sheet.png", [&](Texture2D* t) { answered = t == sheet; });
    EXPECT_FALSE(answered);
    stepFrames(1);
    EXPECT_TRUE(answered);
    // Further frames must not answer any request a second time.
    stepFrames(3);
    EXPECT_EQ(results["b.png"].size(), 2u);
}

TEST_F(TextureAndFrameListTest, HeldCompletionsGoInTheOrderAndFrameATestChooses) {
    enginetest::savePng(enginetest::surfaceFromRows({"RG"}, kPalette), assets.path("b.png"));
    // Switched on before the requests, so that none of their completions can run first.
    holdTextureCompletions(true);
    std::vector<std::string> order;
    for (const char* file : {"sheet.png", "b.png", "missing.png"})
        TextureCache::getInstance()->addImageAsync(file, [&order, file](Texture2D*) { order.push_back(file); });
    TextureCache::getInstance()->waitForQueue();
    stepFrames(3);
    EXPECT_TRUE(order.empty());
    auto held = heldTextureCompletions();
    // Sorted because the order in which the held names are listed is not part of what is tested.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"b.png", "missing.png", "sheet.png"}));

    EXPECT_TRUE(releaseTextureCompletion("missing.png"));
    // A completion can be released once; the second attempt finds nothing held under that name.
    EXPECT_FALSE(releaseTextureCompletion("missing.png"));
    // A frame is stepped after each release, so the recorded order follows the releases and not
    // the requests.
    stepFrames(1);
    EXPECT_TRUE(releaseTextureCompletion("b.png"));
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"missing.png", "b.png"}));
    holdTextureCompletions(false);  // lets the rest go
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"missing.png", "b.png", "sheet.png"}));
}

TEST_F(TextureAndFrameListTest, FrameListsAddedInAsyncCompletionsAreReadAhead) {
    assets.write("sheet.plist", format2List("sheet.png"));
    enginetest::savePng(enginetest::surfaceFromRows({"RG"}, kPalette), assets.path("other.png"));
    assets.write("other.plist", "<plist><dict><key>frames</key>");  // malformed
    int completions = 0;
    for (const char* name : {"sheet", "other"}) {
        std::string base = name;
        // base is copied because it belongs to one pass of the loop, while the callback runs after
        // the loop is over.
        TextureCache::getInstance()->addImageAsync(base + ".png", [&, base](Texture2D* texture) {
            frames().addSpriteFramesWithFile(base + ".plist", texture);
            ++completions;
        });
    }
    TextureCache::getInstance()->waitForQueue();
    stepFrames(1);
    EXPECT_EQ(completions, 2);
    // Both frames come from the good list; the malformed one adds none, although its picture
    // loaded and its completion ran.
    EXPECT_EQ(frames().size(), 2u);
    ASSERT_NE(frames().getSpriteFrameByName("arrow_turned.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("arrow_turned.png")->getTexture(),
              TextureCache::getInstance()->getTextureForKey("sheet.png"));
    EXPECT_EQ(log.count("other.plist"), 1u);  // the bad list is still reported, once

    // Read ahead lists are used once: a later change on disk is seen.
    frames().removeSpriteFrames();
    assets.write("sheet.plist", kFormat3List);
    // Same list name, new content. Seeing egg_red.png and no longer arrow.png shows that the file
    // was read again.
    frames().addSpriteFramesWithFile("sheet.plist", TextureCache::getInstance()->getTextureForKey("sheet.png"));
    EXPECT_NE(frames().getSpriteFrameByName("egg_red.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("arrow.png"), nullptr);
}

TEST_F(TextureAndFrameListTest, RemovingUnusedTexturesKeepsWhatSpritesAndFramesUse) {
    enginetest::savePng(enginetest::surfaceFromRows({"RG"}, kPalette), assets.path("plain.png"));
    enginetest::savePng(enginetest::surfaceFromRows({"BB"}, kPalette), assets.path("unused.png"));
    TextureCache& cache = *TextureCache::getInstance();
    assets.write("sheet.plist", format2List("sheet.png"));
    frames().addSpriteFramesWithFile("sheet.plist");
    Sprite* sprite = Sprite::create("plain.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    // The returned pointer is not kept, so after the next frame the cache alone refers to this
    // texture.
    ASSERT_NE(cache.addImage("unused.png"), nullptr);
    stepFrames(1);  // the frame's pool lets go of everything created above

    cache.removeUnusedTextures();
    EXPECT_NE(cache.getTextureForKey("sheet.png"), nullptr);  // held by cached frames
    EXPECT_NE(cache.getTextureForKey("plain.png"), nullptr);  // held by a sprite
    EXPECT_EQ(cache.getTextureForKey("unused.png"), nullptr);

    sprite->removeFromParent();
    frames().removeSpriteFrames();
    // Lets references still waiting in the frame's pool go before the second sweep, just as the
    // frame stepped before the first one did.
    stepFrames(1);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("plain.png"), nullptr);
}

}  // namespace
