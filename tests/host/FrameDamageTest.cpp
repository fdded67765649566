// Drawing only what changed: a frame that changed nothing draws nothing, a change redraws about its own old
// and new boxes, and what comes out is what a whole redraw gives. Also the damage region's merging.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Ref.h"
#include "host/Offscreen.h"
#include "resources/TexturePixels.h"
#include "sdl/Damage.h"

namespace hosttest {
namespace {

using engine::Color4B;
using engine::DrawState;
using engine::Rect;
using engine::Vec2;

// Two renderers get the same list of squares frame after frame: one redraws by damage, the other
// has tracking switched off and serves as the reference. Both are captured and compared pixel by
// pixel, and the first one's count of redrawn pixels tells how much work the change cost. Damage
// is measured against the frame before, so the order of frames in a test matters. The last test
// feeds DamageRegion directly, without a renderer.
constexpr int kSide = 200;  // pixels, showing 100 × 100 design points

struct Square {
    Rect at;
    Color4B color = Color4B::WHITE;
    bool textured = false;
};

// A damage-drawing frame and a whole-redraw twin, given the same scene each frame.
class FrameDamageTest : public ::testing::Test {
protected:
    Offscreen drawn{kSide, kSide, {100, 100}};
    Offscreen whole{kSide, kSide, {100, 100}};
    // The largest channel value is 7 * 30 = 210, so the casts lose nothing. Red follows the column
    // and green the row, so a wrongly placed partial redraw shows up in the comparison.
    engine::RefPtr<engine::Texture2D> picture =
        makeTexture(8, 8, [](int x, int y) { return Color4B(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 90, 200); });

    // Damage tracking stays at its default in `drawn`, which the tests rely on being on.
    void SetUp() override { whole.renderer().setDamageTracking(false); }
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    // Corners run bottom-left, bottom-right, top-right, top-left in design points. List order is
    // stacking order: later squares blend over earlier ones.
    void draw(engine::FrameRenderer& renderer, const std::vector<Square>& scene) {
        renderer.beginFrame(Color4B(10, 20, 30, 255));
        for (const Square& s : scene) {
            const Vec2 corners[4] = {{s.at.getMinX(), s.at.getMinY()}, {s.at.getMaxX(), s.at.getMinY()},
                                     {s.at.getMaxX(), s.at.getMaxY()}, {s.at.getMinX(), s.at.getMaxY()}};
            DrawState state;
            state.color = s.color;
            if (s.textured) {
                renderer.drawTexturedQuad(picture.get(), Rect(0, 0, 8, 8), false, corners, state);
            } else {
                renderer.drawSolidQuad(corners, state);
            }
        }
    }
    // Draws the scene into both frames; true when they agree pixel for pixel. `redrawn`: the drawn frame's
    // redrawn pixels.
    bool frame(const std::vector<Square>& scene, long long* redrawn = nullptr) {
        draw(drawn.renderer(), scene);
        draw(whole.renderer(), scene);
        drawn.capture();
        whole.capture();
        // Read after capture(), since drawing calls are held back until the frame is read. It is
        // filled in even when the comparison below fails.
        if (redrawn) *redrawn = drawn.renderer().lastRedrawnPixels();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                if (!(drawn.pixel(x, y) == whole.pixel(x, y))) return false;
            }
        }
        return true;
    }
};

TEST_F(FrameDamageTest, AFrameThatChangedNothingDrawsNothing) {
    const std::vector<Square> scene = {{{10, 10, 30, 30}}, {{50, 50, 20, 20}, Color4B(255, 0, 0, 128), true}};
    long long redrawn = 0;
    ASSERT_TRUE(frame(scene, &redrawn));
    EXPECT_EQ(redrawn, kSide * kSide);  // the first frame is drawn whole
    ASSERT_TRUE(frame(scene, &redrawn));
    // The translucent square would also come out darker or denser if it were blended a second time
    // over its old pixels.
    EXPECT_EQ(redrawn, 0);
    EXPECT_FALSE(drawn.renderer().flush());  // read again: still nothing to draw
}

TEST_F(FrameDamageTest, EachKindOfChangeRedrawsAboutItselfAndMatchesAWholeRedraw) {
    const Square background{{0, 0, 100, 100}, Color4B(40, 40, 40, 255)};
    const Square a{{10, 10, 20, 20}, Color4B(0, 255, 0, 200), true};
    // Covers 15 to 35 on both axes and so overlaps `a` (10 to 30). Both are translucent, which
    // makes their stacking order visible in the shared area.
    const Square b{{15, 15, 20, 20}, Color4B(255, 0, 0, 160)};
    const Square c{{60, 60, 10, 10}, Color4B(0, 0, 255, 255), true};
    const std::vector<Square> start = {background, a, b, c};
    struct Case {
        const char* what;
        std::vector<Square> next;
    };
    Square moved = b, tinted = c, faded = a;
    // Three points are six pixels: old and new boxes together span 23 × 20 points, or 46 × 40 =
    // 1840 pixels.
    moved.at.origin.x += 3;
    tinted.color = Color4B(255, 255, 0, 255);
    faded.color.a = 90;
    const std::vector<Case> cases = {
        {"moved", {background, a, moved, c}},
        {"tinted", {background, a, b, tinted}},
        {"faded", {background, faded, b, c}},
        {"restacked", {background, b, a, c}},
        {"removed", {background, a, c}},
        {"added", {background, a, b, {{70, 20, 8, 8}, Color4B::WHITE}, c}},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        // Sets the frame that the next one is measured against, so each case starts from the same
        // picture.
        ASSERT_TRUE(frame(start));
        long long redrawn = 0;
        EXPECT_TRUE(frame(change.next, &redrawn));
        EXPECT_GT(redrawn, 0);
        // The limit is 10000 of 40000 pixels. The unchanged background alone covers the whole
        // frame, so counting it as damage would break the limit.
        EXPECT_LT(redrawn, kSide * kSide / 4) << "only about the change";
        EXPECT_TRUE(frame(start));  // and back
    }
}

TEST_F(FrameDamageTest, PixelsWrittenAgainAreDrawnAgainWhenTheirRevisionSaysSo) {
    const std::vector<Square> scene = {{{20, 20, 40, 40}, Color4B::WHITE, true}};
    ASSERT_TRUE(frame(scene));
    SDL_Surface* surface = picture->getPixels()->surface;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 200, 0, 255));
    // The scene list is identical to the last one, so the revision is the sign that the picture
    // changed.
    ++picture->getPixels()->revision;
    long long redrawn = 0;
    EXPECT_TRUE(frame(scene, &redrawn));
    // Both renderers share the picture, so agreement alone could also mean that both kept the old
    // pixels; the count rules that out.
    EXPECT_GT(redrawn, 0);
}

TEST(DamageRegion, OverlapsMergeAndTooManyRectanglesJoinTheirClosestPair) {
    engine::DamageRegion region;
    region.add({0, 0, 10, 10});
    region.add({5, 5, 10, 10});  // overlaps: one rectangle
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects()[0].w, 15);
    region.add({0, 0, 0, 5});  // empty: ignored
    EXPECT_EQ(region.rects().size(), 1u);
    // Five pixels wide and twenty apart, these never overlap, so merging here comes from the limit
    // on rectangles.
    for (int i = 0; i < 20; ++i) region.add({100 + 20 * i, 100, 5, 5});
    EXPECT_LE(region.rects().size(), engine::DamageRegion::kMaxRects);
    // Everything added is still covered.
    for (int i = 0; i < 20; ++i) {
        // SDL_PointInRect counts the left and top edges as inside, so the top-left corner is a
        // valid probe.
        const SDL_Point corner{100 + 20 * i, 100};
        bool covered = false;
        for (const SDL_Rect& r : region.rects()) covered = covered || SDL_PointInRect(&corner, &r);
        EXPECT_TRUE(covered) << i;
    }
}

}  // namespace
}  // namespace hosttest
