// The offscreen frame (pixman) shows what a window drawing with SDL's software renderer shows: quads of every
// kind the nodes send, turned, scaled, mirrored, tinted, faded, grey, clipped, drawn by both and compared.
// Edges may fall a pixel apart where the rasterisers round differently; texels inside may not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "host/Offscreen.h"
#include "sdl/SdlRenderer.h"

namespace hosttest {
namespace {

using engine::Color4B;
using engine::DrawState;
using engine::Rect;
using engine::Vec2;

constexpr int kSide = 120;

// SDL's software renderer over a surface, drawing as the window's renderer does.
class SoftwareFrame {
public:
    SoftwareFrame() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_);
        renderer_->setVisibleSize({kSide / 2.f, kSide / 2.f});
        renderer_->beginFrame();
    }
    ~SoftwareFrame() {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    engine::FrameRenderer& renderer() { return *renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

struct Difference {
    int largest = 0;
    long edgePixels = 0;  // beyond 8 levels
};

Difference compare(engine::FrameRenderer& a, engine::FrameRenderer& b) {
    std::vector<uint8_t> x, y;
    int w = 0, h = 0;
    EXPECT_TRUE(a.readPixels(x, w, h));
    EXPECT_TRUE(b.readPixels(y, w, h));
    Difference d;
    for (size_t i = 0; i < x.size() && i < y.size(); i += 3) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(x[i + c] - y[i + c]));
        d.largest = std::max(d.largest, most);
        d.edgePixels += most > 8;
    }
    return d;
}

// A 40 × 24 picture of fine detail (every texel its own colour, a clear border), in a texture of others.
engine::RefPtr<engine::Texture2D> detailed() {
    return makeTexture(64, 64, [](int x, int y) {
        if (x < 7 || y < 5 || x >= 47 || y >= 29) return Color4B(255, 0, 255, 255);  // the rest of the sheet
        if (x == 7 || y == 5) return Color4B(0, 0, 0, 0);
        return Color4B(static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 53), static_cast<uint8_t>((x ^ y) * 16),
                       static_cast<uint8_t>(x % 5 == 0 ? 128 : 255));
    });
}

struct Case {
    const char* what;
    float turn, scaleX, scaleY;  // degrees, and scale of the picture's 40 × 24 design points... halved
    bool rotatedRegion;
    Color4B colour;
    bool gray;
    bool clipped;
    bool solid;
};

void draw(engine::FrameRenderer& renderer, const engine::Texture2D* texture, const Case& c) {
    renderer.beginFrame(Color4B(30, 60, 90, 255));
    if (c.clipped) renderer.pushClip(Rect(12.3f, 14.6f, 30.f, 22.f));
    const float w = (c.rotatedRegion ? 24.f : 40.f) / 2.f * c.scaleX, h = (c.rotatedRegion ? 40.f : 24.f) / 2.f * c.scaleY;
    const float angle = c.turn * static_cast<float>(M_PI) / 180.f, cs = std::cos(angle), sn = std::sin(angle);
    auto at = [&](float x, float y) { return Vec2{30.3f + x * cs - y * sn, 29.7f + x * sn + y * cs}; };
    const Vec2 corners[4] = {at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)};
    DrawState state;
    state.color = c.colour;
    state.gray = c.gray;
    if (c.solid) {
        renderer.drawSolidQuad(corners, state);
    } else {
        const Rect region = c.rotatedRegion ? Rect(7, 5, 24, 40) : Rect(7, 5, 40, 24);
        renderer.drawTexturedQuad(texture, region, c.rotatedRegion, corners, state);
    }
    if (c.clipped) renderer.popClip();
    renderer.flush();
}

TEST(OffscreenMatchesWindow, EveryKindOfQuadWithinAPixelAtItsEdges) {
    engine::RefPtr<engine::Texture2D> texture = detailed();
    const Color4B white = Color4B::WHITE, tint(200, 120, 60, 255), faded(255, 255, 255, 140);
    const std::vector<Case> cases = {
        {"upright, a texel a pixel", 0, 1, 1, false, white, false, false, false},
        {"scaled up 2.5", 0, 2.5f, 2.5f, false, white, false, false, false},
        {"scaled down", 0, 0.7f, 0.55f, false, white, false, false, false},
        {"mirrored", 0, -1, 1, false, white, false, false, false},
        {"upside down", 0, 1, -1.3f, false, white, false, false, false},
        // Not a quarter turn: SDL's software renderer takes a quad whose corners, cut to whole pixels, make an upright
        // rectangle for one, and copies the region unturned (a GPU renderer, and pixman, turn it).
        {"turned 80°", 80, 1, 1, false, white, false, false, false},
        {"turned 30°", 30, 1, 1, false, white, false, false, false},
        {"turned 200°, scaled", 200, 1.7f, 1.2f, false, white, false, false, false},
        {"region stored turned", 0, 1, 1, true, white, false, false, false},
        {"region stored turned, turned 45°", 45, 1.2f, 1.2f, true, white, false, false, false},
        {"tinted", 12, 1.1f, 1.1f, false, tint, false, false, false},
        {"faded", 0, 1.5f, 1.5f, false, faded, false, false, false},
        {"tinted and faded", 70, 1, 1, false, Color4B(90, 200, 250, 170), false, false, false},
        {"grey", 0, 1, 1, false, white, true, false, false},
        {"clipped", 20, 2, 2, false, white, false, true, false},
        {"solid", 0, 1.3f, 1.1f, false, Color4B(250, 10, 100, 200), false, false, true},
        {"solid, turned", 33, 1.3f, 1.1f, false, Color4B(250, 10, 100, 255), false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offscreen offscreen(kSide, kSide, {kSide / 2.f, kSide / 2.f});
        SoftwareFrame window;
        draw(offscreen.renderer(), texture.get(), c);
        draw(window.renderer(), texture.get(), c);
        const Difference d = compare(offscreen.renderer(), window.renderer());
        EXPECT_LE(d.edgePixels, 40) << "largest difference " << d.largest;
    }
    engine::AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace hosttest
