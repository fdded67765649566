#pragma once
// An offscreen frame to draw into and read back, and small pictures made pixel by pixel.

#include <SDL2/SDL.h>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture2D.h"
#include "sdl/PixmanRenderer.h"

namespace hosttest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

class Offscreen {
public:
    // `width` × `height` pixels drawn offscreen, in `bands` bands, showing `visible` design points
    // (scale = width ÷ visible width).
    Offscreen(int width, int height, engine::Size visible, int bands = engine::PixmanRenderer::kBands);
    ~Offscreen();
    engine::FrameRenderer& renderer() { return *renderer_; }
    // Reads the whole frame back; call after drawing, then ask pixel().
    void capture();
    // A pixel of the last capture, (0, 0) = top-left.
    Rgb pixel(int x, int y) const;
    // The pixel under a design point of the last capture.
    Rgb pixelAtDesign(engine::Vec2 point) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<engine::FrameRenderer> renderer_;
    std::vector<uint8_t> rgb_;
};

// A texture whose pixel (x, y) (top-left origin) is colour(x, y).
engine::RefPtr<engine::Texture2D> makeTexture(int width, int height, const std::function<engine::Color4B(int, int)>& colour);

// Closeness of two colours, channel by channel.
bool near(const Rgb& a, const Rgb& b, int tolerance = 3);

}  // namespace hosttest
