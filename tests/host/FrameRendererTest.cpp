// The offscreen frame (pixman): mapping, texture regions, colour, grey
// mode, clipping, missing pictures, screenshots.

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "host/Offscreen.h"
#include "resources/TexturePixels.h"
#include "sdl/FrameRenderer.h"
#include "sdl/PngWriter.h"

namespace hosttest {
namespace {

using engine::Color4B;
using engine::DrawState;
using engine::Rect;
using engine::Vec2;

// Small scenes are drawn in design points, captured, and checked at chosen pixels, exactly for
// opaque colours and through near() where blending or grey conversion rounds. Drawing calls are
// held until the frame is read, and beginFrame drops what is pending, so the place of capture() in
// a test is part of what it checks. Larger pictures are checked by running the mapping backwards
// from frame to texel. The PNG tests write files, load them again and compare the contents.
constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kWhite{255, 255, 255};

// 100 × 100 pixels showing 50 × 50 design points: two pixels a point.
class FrameRendererTest : public ::testing::Test {
protected:
    // Many tests draw without calling beginFrame first and expect black wherever nothing was
    // drawn.
    Offscreen frame{100, 100, {50, 50}};

    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    // The corners go bottom-left, bottom-right, top-right, top-left, the same order drawPicture
    // uses.
    void fill(const Rect& r, Color4B color) {
        const Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                                 {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
        DrawState state;
        state.color = color;
        frame.renderer().drawSolidQuad(corners, state);
    }
    void fillAll(Color4B color) { fill({0, 0, 50, 50}, color); }
    // `region` is in texels counted from the texture's top, while `at` is in design points counted
    // from the frame's bottom. The corner order is what puts the picture upright.
    void drawPicture(const engine::Texture2D* texture, const Rect& region, bool rotated, const Rect& at,
                     DrawState state = {}) {
        const Vec2 corners[4] = {{at.getMinX(), at.getMinY()}, {at.getMaxX(), at.getMinY()},
                                 {at.getMaxX(), at.getMaxY()}, {at.getMinX(), at.getMaxY()}};
        frame.renderer().drawTexturedQuad(texture, region, rotated, corners, state);
    }
};

TEST_F(FrameRendererTest, DesignPointsMapToPixelsFromTheBottomLeft) {
    fill({0, 0, 10, 5}, Color4B::WHITE);
    frame.capture();
    EXPECT_EQ(frame.pixel(5, 95), kWhite);   // 2 px a point, y flipped: the bottom rows
    // The quad fills columns 0 to 19 and rows 90 to 99, so this probe sits at its right edge, one
    // row below its top.
    EXPECT_EQ(frame.pixel(19, 91), kWhite);
    EXPECT_EQ(frame.pixel(5, 85), kBlack);   // above y = 5
    EXPECT_EQ(frame.pixel(25, 95), kBlack);  // right of x = 10
}

// The picture (32 wide, 16 high): top-left red, top-right green, bottom-left blue, bottom-right yellow, sitting
// at (5, 3) in a 64 × 64 texture whose other texels are magenta. Stored as it is, or turned a quarter clockwise
// (16 wide, 32 high in the texture).
constexpr int kPictureW = 32, kPictureH = 16, kPictureLeft = 5, kPictureTop = 3;

// Here y counts down from the picture's top, unlike design points.
Color4B quadrant(int x, int y) {
    if (x < kPictureW / 2) return y < kPictureH / 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    return y < kPictureH / 2 ? Color4B(0, 255, 0, 255) : Color4B(255, 255, 0, 255);
}

engine::RefPtr<engine::Texture2D> sheetWithPicture(bool rotated) {
    return makeTexture(64, 64, [=](int tx, int ty) {
        const int rx = tx - kPictureLeft, ry = ty - kPictureTop;
        if (!rotated && rx >= 0 && rx < kPictureW && ry >= 0 && ry < kPictureH) return quadrant(rx, ry);
        // Turns a texel back to its place in the upright picture. At rx = 15, ry = 0, the stored
        // top-right, it gives (0, 0), the picture's red top-left; at rx = 0, ry = 0 it gives (0,
        // 15), the blue bottom-left.
        if (rotated && rx >= 0 && rx < kPictureH && ry >= 0 && ry < kPictureW) return quadrant(ry, kPictureH - 1 - rx);
        // Magenta appears nowhere in the picture, so a sample taken outside the region gives
        // itself away.
        return Color4B(255, 0, 255, 255);
    });
}

TEST_F(FrameRendererTest, RegionsComeOutUprightWhetherStoredStraightOrRotated) {
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "rotated" : "straight");
        // Clears the straight picture before the rotated one is drawn; otherwise leftovers of the
        // first pass could satisfy the checks of the second.
        frame.renderer().beginFrame();
        auto texture = sheetWithPicture(rotated);
        // The region is always given with the picture's own (unturned) size.
        drawPicture(texture.get(), {kPictureLeft, kPictureTop, kPictureW, kPictureH}, rotated, {5, 5, 40, 20});
        frame.capture();
        // The quad spans 5 to 45 across and 5 to 25 up, so its quadrants meet at (25, 15).
        EXPECT_EQ(frame.pixelAtDesign({15, 20}), kRed);
        EXPECT_EQ(frame.pixelAtDesign({35, 20}), kGreen);
        EXPECT_EQ(frame.pixelAtDesign({15, 10}), kBlue);
        EXPECT_EQ(frame.pixelAtDesign({35, 10}), kYellow);
        // One point in from the left and top edges is 32 / 40 = 0.8 of a texel, so this probe
        // still falls in the region's outermost texels.
        EXPECT_EQ(frame.pixelAtDesign({6, 24}), kRed);  // near the corners: no magenta from around the region
        EXPECT_EQ(frame.pixelAtDesign({44, 6}), kYellow);
        EXPECT_EQ(frame.pixelAtDesign({47, 10}), kBlack);  // outside the quad
    }
}

TEST_F(FrameRendererTest, DrawColourMultipliesAndAlphaBlends) {
    auto white = makeTexture(2, 2, [](int, int) { return Color4B::WHITE; });
    struct Case {
        Color4B color;
        Rgb expected;  // over black
    };
    // Over black the result is colour × alpha / 255: white at alpha 128 gives 128, and blue at
    // alpha 64 gives 64.
    const Case cases[] = {
        {{255, 128, 0, 255}, {255, 128, 0}},
        {{255, 255, 255, 128}, {128, 128, 128}},
        {{0, 0, 255, 64}, {0, 0, 64}},
    };
    for (const Case& c : cases) {
        frame.renderer().beginFrame();
        DrawState state;
        state.color = c.color;
        drawPicture(white.get(), {0, 0, 2, 2}, false, {0, 0, 20, 20}, state);
        // The same colour goes through the solid path as well, which has to give the same result
        // as a white texture tinted with it.
        fill({30, 30, 10, 10}, c.color);
        frame.capture();
        EXPECT_TRUE(near(frame.pixelAtDesign({10, 10}), c.expected)) << "textured " << frame.pixelAtDesign({10, 10});
        EXPECT_TRUE(near(frame.pixelAtDesign({35, 35}), c.expected)) << "solid " << frame.pixelAtDesign({35, 35});
    }
}

TEST_F(FrameRendererTest, GreyModeDrawsLuminanceAndLeavesThePlainPictureAlone) {
    auto red = makeTexture(2, 2, [](int, int) { return Color4B(200, 30, 30, 255); });
    DrawState grey;
    grey.gray = true;
    drawPicture(red.get(), {0, 0, 2, 2}, false, {0, 0, 20, 20}, grey);
    // The same texture again without grey, in the same frame: the grey version must not take the
    // place of the plain one.
    drawPicture(red.get(), {0, 0, 2, 2}, false, {25, 0, 20, 20});
    DrawState greySolid = grey;
    greySolid.color = Color4B(0, 255, 0, 255);
    fill({0, 30, 10, 10}, Color4B::WHITE);  // reference: plain white solid
    frame.renderer().drawSolidQuad({{20, 30}, {30, 30}, {30, 40}, {20, 40}}, greySolid);
    frame.capture();
    // 0.299 R + 0.587 G + 0.114 B
    EXPECT_TRUE(near(frame.pixelAtDesign({10, 10}), {81, 81, 81})) << frame.pixelAtDesign({10, 10});
    // The grey square's value is 0.299 × 200 + 0.587 × 30 + 0.114 × 30 = 80.8, hence 81 above;
    // this plain one keeps its colour.
    EXPECT_TRUE(near(frame.pixelAtDesign({35, 10}), {200, 30, 30})) << frame.pixelAtDesign({35, 10});
    // Solid quads turn grey too: pure green gives 0.587 × 255 = 149.7, so 150.
    EXPECT_TRUE(near(frame.pixelAtDesign({25, 35}), {150, 150, 150})) << frame.pixelAtDesign({25, 35});
}

TEST_F(FrameRendererTest, ClipsNestByIntersectionAndUnwind) {
    frame.renderer().pushClip({0, 0, 30, 30});
    // The clip in force is now 20 to 30 on both axes, the part the two rectangles share.
    frame.renderer().pushClip({20, 20, 30, 30});
    fillAll(Color4B::WHITE);
    frame.capture();
    EXPECT_EQ(frame.pixelAtDesign({25, 25}), kWhite);  // inside both
    EXPECT_EQ(frame.pixelAtDesign({10, 10}), kBlack);  // only in the outer one
    EXPECT_EQ(frame.pixelAtDesign({40, 40}), kBlack);  // only in the inner one

    // Back to the outer clip, 0 to 30. The earlier capture does not clear the frame, so the red
    // fill lands on top of what is there.
    frame.renderer().popClip();
    fillAll(Color4B(255, 0, 0, 255));
    frame.capture();
    EXPECT_EQ(frame.pixelAtDesign({10, 10}), kRed);
    EXPECT_EQ(frame.pixelAtDesign({40, 40}), kBlack);

    frame.renderer().popClip();
    fillAll(Color4B(0, 0, 255, 255));
    frame.capture();
    // With both clips popped the fill reaches the whole frame, including this point, which neither
    // earlier fill could touch.
    EXPECT_EQ(frame.pixelAtDesign({40, 40}), kBlue);
}

TEST_F(FrameRendererTest, DisjointClipsShowNothing) {
    auto white = makeTexture(2, 2, [](int, int) { return Color4B::WHITE; });
    frame.renderer().pushClip({0, 0, 10, 10});
    // The two clips share no area. An empty intersection has to hide everything and must not be
    // taken for having no clip.
    frame.renderer().pushClip({20, 20, 10, 10});
    fillAll(Color4B::WHITE);
    drawPicture(white.get(), {0, 0, 2, 2}, false, {0, 0, 50, 50});
    frame.capture();
    // One point in the first clip, one in the second, and one outside both.
    for (Vec2 p : {Vec2{5, 5}, Vec2{25, 25}, Vec2{45, 45}}) EXPECT_EQ(frame.pixelAtDesign(p), kBlack);
    frame.renderer().popClip();
    frame.renderer().popClip();
}

TEST_F(FrameRendererTest, PicturesWithoutPixelsDrawNothingAndTheFrameGoesOn) {
    // A texture that knows its size of 4 × 4 but has no pixels behind it.
    engine::RefPtr<engine::Texture2D> sizeOnly(engine::Texture2D::create("missing.png", 4, 4, nullptr));
    drawPicture(sizeOnly.get(), {0, 0, 4, 4}, false, {0, 0, 20, 20});
    drawPicture(nullptr, {0, 0, 4, 4}, false, {0, 0, 20, 20});
    // Drawn after the two pictures that cannot be shown, to prove that they do not stop later
    // calls.
    fill({30, 30, 10, 10}, Color4B::WHITE);
    frame.capture();
    EXPECT_EQ(frame.pixelAtDesign({10, 10}), kBlack);
    EXPECT_EQ(frame.pixelAtDesign({35, 35}), kWhite);
}

TEST_F(FrameRendererTest, PixelsWrittenAfterUploadShowOnceTheirRevisionMoves) {
    auto picture = makeTexture(2, 2, [](int, int) { return Color4B(255, 0, 0, 255); });
    drawPicture(picture.get(), {0, 0, 2, 2}, false, {0, 0, 20, 20});
    drawPicture(picture.get(), {0, 0, 2, 2}, false, {25, 0, 20, 20}, {{255, 255, 255, 255}, true});
    SDL_Surface* surface = picture->getPixels()->surface;
    // Writes into the surface the texture already holds; the texture object itself stays the same.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
    // Cached uploads are matched against this number, so whoever writes pixels in place has to
    // raise it.
    ++picture->getPixels()->revision;
    frame.renderer().beginFrame();
    drawPicture(picture.get(), {0, 0, 2, 2}, false, {0, 0, 20, 20});
    drawPicture(picture.get(), {0, 0, 2, 2}, false, {25, 0, 20, 20}, {{255, 255, 255, 255}, true});
    frame.capture();
    EXPECT_EQ(frame.pixelAtDesign({10, 10}), kGreen);
    // The grey version has to be made anew as well: green gives 150, where the old red would give
    // 0.299 × 255 = 76.
    EXPECT_TRUE(near(frame.pixelAtDesign({35, 10}), {150, 150, 150})) << frame.pixelAtDesign({35, 10});
}

TEST_F(FrameRendererTest, PicturesUploadWhenTheFrameIsReadAndGoWithTheirPixels) {
    {
        auto picture = makeTexture(2, 2, [](int, int) { return Color4B::WHITE; });
        drawPicture(picture.get(), {0, 0, 2, 2}, false, {0, 0, 20, 20});
        EXPECT_EQ(frame.renderer().cachedTextureCount(), 0u);  // a frame nobody reads costs no upload
        frame.capture();
        EXPECT_GT(frame.renderer().cachedTextureCount(), 0u);
        // Drained inside the scope, so that the pool holds no reference when `picture` goes at the
        // closing brace and the pixels really are released.
        engine::AutoreleasePool::current().drain();
    }
    frame.renderer().beginFrame();
    // By the time the next frame has begun, uploads of released pictures are gone from the cache.
    EXPECT_EQ(frame.renderer().cachedTextureCount(), 0u);
}

TEST_F(FrameRendererTest, AFrameStartedOverDropsWhatWasNeverRead) {
    fillAll(Color4B::WHITE);
    // Starting over discards the pending white fill, so the new clear colour, blue, shows outside
    // the red square.
    frame.renderer().beginFrame(Color4B(0, 0, 255, 255));
    fill({0, 0, 10, 10}, Color4B(255, 0, 0, 255));
    frame.capture();
    EXPECT_EQ(frame.pixelAtDesign({5, 5}), kRed);
    EXPECT_EQ(frame.pixelAtDesign({30, 30}), kBlue);
}

TEST_F(FrameRendererTest, DrawingGoesOnAfterAReadInTheSameClip) {
    frame.renderer().pushClip({0, 0, 20, 20});
    fill({0, 0, 10, 50}, Color4B::WHITE);
    // Reads the frame while the clip is still pushed; the read must neither drop the clip nor
    // clear what was drawn.
    frame.capture();
    fill({10, 0, 40, 50}, Color4B(255, 0, 0, 255));  // still clipped after the read
    frame.capture();
    frame.renderer().popClip();
    EXPECT_EQ(frame.pixelAtDesign({5, 5}), kWhite);
    EXPECT_EQ(frame.pixelAtDesign({15, 5}), kRed);
    // Inside the second fill but right of the clip, which ends at 20.
    EXPECT_EQ(frame.pixelAtDesign({30, 5}), kBlack);
    // Inside the first fill but above the clip.
    EXPECT_EQ(frame.pixelAtDesign({5, 30}), kBlack);
}

// Pictures as large as the game's backgrounds and sheets, straight, partly off the frame, and turned: every
// point of the quad shows the texel the mapping asks for. (SDL's software rasteriser overflows on large
// triangles, so these are drawn in pieces.)
TEST(LargePictures, ShowTheTexelsTheirMappingAsksFor) {
    struct Case {
        const char* what;
        int textureW, textureH;
        Rect region;        // texels
        Vec2 corners[4];    // design points: bottom-left, bottom-right, top-right, top-left
    };
    // The first case maps texels one to one: 750 × 1700 texels on 375 × 850 points at two pixels a
    // point, with the lowest 183 points below the frame. The last one stretches 2048 texels over
    // 16000 pixels, of which the frame shows a small part.
    const Case cases[] = {
        {"a background taller than the screen", 2048, 1704, {756, 2, 750, 1700},
         {{0, -183}, {375, -183}, {375, 667}, {0, 667}}},
        {"a small sheet blown up to the whole frame", 512, 512, {0, 0, 512, 512},
         {{0, 0}, {667, 0}, {667, 667}, {0, 667}}},
        {"a whole sheet turned a sixth", 2048, 2048, {0, 0, 2048, 2048},
         {{-150, 100}, {350, -190}, {640, 310}, {140, 600}}},
        {"a sheet zoomed far past the frame", 2048, 2048, {0, 0, 2048, 2048},
         {{-4000, -4000}, {4000, -4000}, {4000, 4000}, {-4000, 4000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offscreen frame(750, 1334, {375, 667});
        auto sheet = makeTexture(c.textureW, c.textureH, [&](int x, int y) {
            // Red tells the column and green the row, so a pixel's colour names the texel it came
            // from. In a texture 2048 wide, one step of red spans 8 texels.
            return Color4B(static_cast<uint8_t>(x * 256 / c.textureW), static_cast<uint8_t>(y * 256 / c.textureH), 90, 255);
        });
        frame.renderer().drawTexturedQuad(sheet.get(), c.region, false, c.corners, {});
        frame.capture();
        // Points of the frame, taken back to where they fall in the quad: at = c0 + s·e + t·f.
        const Vec2 e = c.corners[1] - c.corners[0], f = c.corners[3] - c.corners[0];
        // The cross product of the two edges. It is non-zero as long as the quad has an area,
        // which the divisions below need.
        const float det = e.x * f.y - e.y * f.x;
        int checked = 0;
        // A grid of 19 × 34 points, 20 apart, kept inside the 375 × 667 frame.
        for (float x = 5; x < 375; x += 20) {
            for (float y = 5; y < 667; y += 20) {
                const Vec2 d = Vec2{x, y} - c.corners[0];
                // Solves d = s·e + t·f, with s running along the bottom edge and t up the left
                // edge. This holds because each quad here is a parallelogram.
                const float s = (d.x * f.y - d.y * f.x) / det, t = (e.x * d.y - e.y * d.x) / det;
                // Leaves out points outside the quad and a margin of 2% along its edges, so
                // nothing is asked of border pixels.
                if (s < 0.02f || s > 0.98f || t < 0.02f || t > 0.98f) continue;
                const float tx = c.region.getMinX() + s * c.region.size.width;
                // t grows upward while texel rows grow downward, hence 1 - t. In the first case
                // the point (185, 25) has t = 208 / 850, which gives row 2 + 1284 = 1286 and a
                // green of 193.
                const float ty = c.region.getMinY() + (1.f - t) * c.region.size.height;
                const Rgb expected{static_cast<int>(tx * 256 / c.textureW), static_cast<int>(ty * 256 / c.textureH), 90};
                EXPECT_TRUE(near(frame.pixelAtDesign({x, y}), expected, 4))
                    << "at " << x << ", " << y << ": " << frame.pixelAtDesign({x, y}) << " vs " << expected;
                ++checked;
            }
        }
        // Makes sure the skipping above left enough points for the case to mean something.
        EXPECT_GT(checked, 30);
    }
    // There is no fixture here to drain the pool after the test.
    engine::AutoreleasePool::current().drain();
}

TEST_F(FrameRendererTest, SavedPngHoldsTheFrame) {
    fill({0, 0, 25, 50}, Color4B(255, 0, 0, 255));
    fill({25, 0, 25, 50}, Color4B(0, 0, 255, 255));
    // Tests run side by side in processes of their own: a file for each.
    const std::string path = ::testing::TempDir() + "/renderer-shot-" + std::to_string(getpid()) + ".png";
    // No capture() comes first, so savePng has to bring in the pending fills itself.
    ASSERT_TRUE(frame.renderer().savePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The file has the frame's size in pixels, not in design points.
    EXPECT_EQ(loaded->w, 100);
    EXPECT_EQ(loaded->h, 100);
    // The loader chooses its own pixel format; after this conversion the bytes lie in memory as R,
    // G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [rgba](int x, int y) {
        // Rows are stepped by pitch, since a surface's rows may be padded.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(10, 50), kRed);
    EXPECT_EQ(at(90, 50), kBlue);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());
}

// The chunks of a PNG file whose checksum is wrong, or "truncated" / "no IEND" when the file does not end on
// a whole IEND chunk. Readers differ in which checksums they check, so the test checks them all itself.
std::vector<std::string> badChunks(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // PNG stores its numbers with the highest byte first. The bytes are widened to unsigned before
    // shifting, so a high first byte cannot run into a sign bit.
    const auto big32 = [&file](size_t at) {
        return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
    };
    std::vector<std::string> bad;
    std::string last;
    // Chunks start after the 8-byte PNG signature.
    size_t at = 8;
    // A chunk takes at least 12 bytes: length, type and checksum, 4 each, around the data.
    while (at + 12 <= file.size()) {
        const size_t length = big32(at);
        // A length that runs past the end stops the walk, leaving `at` short of the file size,
        // which is reported as "truncated" below.
        if (at + 12 + length > file.size()) break;
        last.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
        // The checksum covers type and data but not the length field. For an empty IEND it is
        // taken over 4 bytes and stored at `at` + 8, and the chunk ends at `at` + 12.
        if (crc32_z(0, &file[at + 4], 4 + length) != big32(at + 8 + length)) bad.push_back(last);
        at += 12 + length;
    }
    // Also catches stray bytes after the last chunk, and a file that could not be opened, which
    // reads as empty and gets both marks.
    if (at != file.size()) bad.push_back("truncated");
    if (last != "IEND") bad.push_back("no IEND");
    return bad;
}

// Pictures are compressed in bands of rows on several threads, as one stream: every pixel comes back, whatever
// the size, from a single pixel to many bands with a short last one, in flat areas and in noise.
TEST(PngWriter, EveryPixelComesBackWhateverTheSize) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {2, 3}, {97, 192}, {301, 517}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::vector<uint8_t> rgb(static_cast<size_t>(size.width) * size.height * 3);
        // A fixed start makes the noise the same on each run, so a failure can be repeated. The
        // multiplication wraps, which is well defined for unsigned numbers.
        uint32_t noise = 12345;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                uint8_t* p = &rgb[(static_cast<size_t>(y) * size.width + x) * 3];
                noise = noise * 1103515245u + 12345u;
                // A checkerboard of blocks 40 wide and 50 high: the block at the origin is flat,
                // the one starting at x = 40 is noise.
                const bool flat = (x / 40 + y / 50) % 2 == 0;
                p[0] = flat ? 200 : static_cast<uint8_t>(noise >> 24);
                // Even flat blocks change from row to row, so rows that come back in the wrong
                // order are noticed.
                p[1] = flat ? static_cast<uint8_t>(y) : static_cast<uint8_t>(noise >> 16);
                p[2] = flat ? 7 : static_cast<uint8_t>(x * y);
            }
        }
        const std::string path = ::testing::TempDir() + "/png-" + std::to_string(getpid()) + ".png";
        std::string error;
        ASSERT_TRUE(engine::writeRgbPng(path, rgb.data(), size.width, size.height, error)) << error;
        EXPECT_EQ(badChunks(path), std::vector<std::string>{});
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Three bytes a pixel, the layout of `rgb`, so whole rows can be compared.
        SDL_Surface* read = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        ASSERT_EQ(read->w, size.width);
        ASSERT_EQ(read->h, size.height);
        long wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(read->pixels) + y * read->pitch;
            // Compares the pixel bytes and leaves out row padding. Each differing row adds one.
            wrong += !std::equal(row, row + size.width * 3, &rgb[static_cast<size_t>(y) * size.width * 3]);
        }
        EXPECT_EQ(wrong, 0) << "rows differ";
        SDL_FreeSurface(read);
        SDL_FreeSurface(loaded);
        std::remove(path.c_str());
    }
}

TEST(PngWriterThread, PicturesAreCompleteOnceFinishedAndABadPathFailsAtOnce) {
    const std::string base = ::testing::TempDir() + "/writer-" + std::to_string(getpid()) + "-";
    engine::PngWriterThread writer;
    for (int i = 0; i < 3; ++i) {
        // The shades are 0, 80 and 160, so a picture written to another's file would be seen.
        std::vector<uint8_t> rgb(static_cast<size_t>(40) * 30 * 3, static_cast<uint8_t>(80 * i));
        // The writer takes over the buffer, so the caller has no pixels to keep alive while the
        // file is written.
        ASSERT_TRUE(writer.write(base + std::to_string(i) + ".png", std::move(rgb), 40, 30));
    }
    // The failure has to come back from write() itself, not later from finish().
    EXPECT_FALSE(writer.write("/nonexistent-folder/shot.png", std::vector<uint8_t>(3, 0), 1, 1));
    // Files may still be in the making when write() returns; they can be read once this call is
    // done.
    writer.finish();
    for (int i = 0; i < 3; ++i) {
        const std::string path = base + std::to_string(i) + ".png";
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << path;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // The last pixel, column 39 of row 29, which would be missing or wrong if the picture had
        // been cut short.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 29 * rgba->pitch + 4 * 39;
        EXPECT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{80 * i, 80 * i, 80 * i}));
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace hosttest
