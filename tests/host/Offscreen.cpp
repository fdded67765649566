/*
 * Draws into an in-memory ARGB surface through an offscreen pixman renderer and reads the frame
 * back as RGB bytes. The constructor already begins a black frame, so a test can draw at once.
 * capture() then fills rgb_, which pixel() and pixelAtDesign() read, so later drawing shows only
 * after another capture().
 */
#include "host/Offscreen.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "resources/TexturePixels.h"
#include "sdl/PixmanRenderer.h"

namespace hosttest {

Offscreen::Offscreen(int width, int height, engine::Size visible, int bands) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error("no surface");
    renderer_ = engine::PixmanRenderer::offscreen(surface_, bands);
    if (!renderer_) throw std::runtime_error("no offscreen renderer");
    renderer_->setVisibleSize(visible);
    renderer_->beginFrame(engine::Color4B::BLACK);
}

Offscreen::~Offscreen() {
    // The renderer draws into surface_, so it goes first, while the surface still exists.
    renderer_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::capture() {
    int w = 0, h = 0;
    if (!renderer_->readPixels(rgb_, w, h)) throw std::runtime_error("readPixels failed");
}

Rgb Offscreen::pixel(int x, int y) const {
    // Outside the frame, or before any capture, the answer is -1 in each channel, which equals no
    // captured byte.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || rgb_.empty()) return {-1, -1, -1};
    const uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
}

Rgb Offscreen::pixelAtDesign(engine::Vec2 point) const {
    const float scale = renderer_->getScale();
    // Design y grows upward but rows count downward: at 200 pixels high and scale 2, design (10,
    // 20) is pixel (20, 160). floor keeps -0.5 at -1, outside the frame, where a bare cast would
    // give 0.
    return pixel(static_cast<int>(std::floor(point.x * scale)),
                 static_cast<int>(std::floor(static_cast<float>(height_) - point.y * scale)));
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

engine::RefPtr<engine::Texture2D> makeTexture(int width, int height, const std::function<engine::Color4B(int, int)>& colour) {
    std::shared_ptr<engine::TexturePixels> pixels = engine::createBlankPixels(width, height);
    if (!pixels) throw std::runtime_error("no pixels");
    SDL_Surface* surface = pixels->surface;
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // pitch is in bytes and may exceed 4 × width, so rows are stepped by it.
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = colour(x, y);
            row[4 * x + 0] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    SDL_UnlockSurface(surface);
    return engine::RefPtr<engine::Texture2D>(engine::Texture2D::create("test-picture", width, height, pixels));
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace hosttest
