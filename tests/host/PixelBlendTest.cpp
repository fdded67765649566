// The offscreen frame's own row loop gives, pixel for pixel, what pixman's composites give for the same quad:
// a turned, scaled, mirrored picture (nearest texel, clear outside it) laid OVER a translucent frame, plain,
// faded, tinted (pixman needs two passes for that: the picture times the colour, then OVER), or a solid colour.

#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sdl/PixmanRenderer.h"

namespace hosttest {
namespace {

constexpr int kFrameW = 64, kFrameH = 48, kViewW = 13, kViewH = 9;

// Advances the caller's seed by one wrapping 32-bit step, so the pictures vary from call to call
// but repeat exactly on each run.
uint32_t randomPremultiplied(uint32_t& seed, bool sometimesClear) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t r = seed >> 8;
    if (sometimesClear && r % 5 == 0) return 0;
    const uint32_t a = r % 7 == 0 ? 255 : r & 0xff;
    // A premultiplied channel may not exceed its alpha: with a = 128 the remainder lies in 0 to
    // 128.
    auto channel = [a](uint32_t v) { return a == 0 ? 0 : v % (a + 1); };
    return a << 24 | channel(r >> 3) << 16 | channel(r >> 9) << 8 | channel(r >> 15);
}

pixman_color_t wide(uint32_t argb) {
    // Multiplying by 257 repeats the byte, so 0x8c becomes 0x8c8c and 0xff the full 0xffff.
    auto c = [argb](int shift) { return static_cast<uint16_t>(((argb >> shift) & 0xff) * 257); };
    return {c(16), c(8), c(0), c(24)};
}

struct Case {
    const char* what;
    double degrees, scaleX, scaleY;
    double atX, atY;  // the texel at the origin
    uint32_t colour;  // premultiplied
    bool solid;
};

// Each case draws one quad onto two copies of the same random frame, through pixman into expected
// and through blendSpans into actual, and allows no tolerance between them.
TEST(PixelBlend, RowsMatchPixmansCompositesExactly) {
    const Case cases[] = {
        {"upright, a texel a pixel", 0, 1, 1, 6.8, 4.3, 0xffffffffu, false},
        // Every other pixel centre on a texel's edge: it takes the texel before.
        {"upright, scaled 2, centres on edges", 0, 2, 2, 6.25, 4.25, 0xffffffffu, false},
        {"scaled up, mirrored", 0, -3.3, 2.1, 6.8, 4.3, 0xffffffffu, false},
        {"turned 37°, scaled down", 37, 0.6, 0.8, 6.8, 4.3, 0xffffffffu, false},
        {"turned 200°, faded", 200, 2.5, 2.5, 6.8, 4.3, 0x8c8c8c8cu, false},
        {"turned 71°, tinted", 71, 3, 2, 6.8, 4.3, 0xffc87832u, false},
        {"turned 300°, tinted and faded", 300, 1.7, 2.9, 6.8, 4.3, 0xaa3c8aa9u, false},
        {"solid, translucent", 0, 1, 1, 0, 0, 0xc8c40a4eu, true},
    };
    uint32_t seed = 99;
    std::vector<uint32_t> view(kViewW * kViewH);
    for (uint32_t& texel : view) texel = randomPremultiplied(seed, true);
    const SDL_Point origin{21, 17};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frame pixels counted from the origin to texels: turned and scaled about the view's middle.
        const double angle = c.degrees * M_PI / 180.0, cs = std::cos(angle), sn = std::sin(angle);
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        // The matrix runs from frame to texels, so it divides by the scale: -3.3 steps about
        // -0.303 texels per pixel, which mirrors the picture.
        transform.matrix[0][0] = pixman_double_to_fixed(cs / c.scaleX);
        transform.matrix[0][1] = pixman_double_to_fixed(sn / c.scaleX);
        // For the centres-on-edges case, the pixel one right of the origin has its centre at 6.25
        // + 1.5 / 2 = 7.0, exactly between texels 6 and 7.
        transform.matrix[0][2] = pixman_double_to_fixed(c.atX);
        transform.matrix[1][0] = pixman_double_to_fixed(-sn / c.scaleY);
        transform.matrix[1][1] = pixman_double_to_fixed(cs / c.scaleY);
        transform.matrix[1][2] = pixman_double_to_fixed(c.atY);

        std::vector<uint32_t> expected(kFrameW * kFrameH);
        for (uint32_t& pixel : expected) pixel = randomPremultiplied(seed, false);
        // Both copies must be taken before pixman draws, because its frame image writes straight
        // into expected's memory.
        std::vector<uint32_t> actual = expected;
        const std::vector<uint32_t> before = expected;
        // Margins stay around the rectangle, and the comparison covers the whole frame, so a write
        // outside it counts as a difference.
        const SDL_Rect rect{2, 3, kFrameW - 5, kFrameH - 7};

        pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameW, kFrameH, expected.data(), kFrameW * 4);
        pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, view.data(), kViewW * 4);
        pixman_image_set_transform(picture, &transform);
        // With no repeat set, pixman reads transparent outside the picture, and OVER leaves the
        // frame unchanged there.
        pixman_image_set_filter(picture, PIXMAN_FILTER_NEAREST, nullptr, 0);
        const pixman_color_t colour = wide(c.colour);
        pixman_image_t* tint = pixman_image_create_solid_fill(&colour);
        // Source coordinates count from the origin: the rectangle's corner (2, 3) becomes (-19,
        // -14), so frame pixel (21, 17) samples at the transform's (0, 0).
        const int sx = rect.x - origin.x, sy = rect.y - origin.y;
        if (c.solid) {
            pixman_image_composite32(PIXMAN_OP_OVER, tint, nullptr, frame, 0, 0, 0, 0, rect.x, rect.y, rect.w, rect.h);
        } else if (c.colour == 0xffffffffu) {
            pixman_image_composite32(PIXMAN_OP_OVER, picture, nullptr, frame, sx, sy, 0, 0, rect.x, rect.y, rect.w, rect.h);
        } else {
            pixman_image_t* scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, rect.w, rect.h, nullptr, 0);
            // Component alpha multiplies each channel by the tint's own: 0xffc87832 scales red by
            // 200 / 255. Without it only the tint's alpha would count.
            pixman_image_set_component_alpha(tint, 1);
            pixman_image_composite32(PIXMAN_OP_SRC, picture, tint, scratch, sx, sy, 0, 0, 0, 0, rect.w, rect.h);
            // The scratch image holds just the rectangle, already transformed, so it is read from
            // (0, 0) with no source offset.
            pixman_image_composite32(PIXMAN_OP_OVER, scratch, nullptr, frame, 0, 0, 0, 0, rect.x, rect.y, rect.w, rect.h);
            pixman_image_unref(scratch);
        }
        pixman_image_unref(tint);
        pixman_image_unref(picture);
        pixman_image_unref(frame);

        std::vector<engine::PixmanRenderer::Span> spans;
        // Spans are one per row with the right end exclusive: the first is {2, 61, 3}, and y runs
        // from 3 to 43.
        for (int y = rect.y; y < rect.y + rect.h; ++y) spans.push_back({rect.x, rect.x + rect.w, y});
        // Strides are passed here in pixels, where pixman's above are in bytes. A solid colour has
        // no texels, hence the null.
        engine::PixmanRenderer::blendSpans(spans, c.colour, c.solid ? nullptr : view.data(), kViewW, kViewH, kViewW,
                                           transform, origin, actual.data(), kFrameW);

        int differing = 0, drawn = 0;
        for (size_t i = 0; i < actual.size(); ++i) {
            // Counts pixels pixman really changed, so a case in which neither side draws cannot
            // pass. The smallest picture, 13 × 9 at 0.6 × 0.8, covers about 56 pixels, some of
            // them clear.
            drawn += expected[i] != before[i];
            // The counter rises on each mismatch, but only the first five are printed.
            if (actual[i] != expected[i] && differing++ < 5) {
                ADD_FAILURE() << "pixel " << i % kFrameW << "," << i / kFrameW << ": " << std::hex << actual[i]
                              << " instead of " << expected[i];
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 40);
    }
}

}  // namespace
}  // namespace hosttest
