#pragma once
// Where the desktop program draws and where its input comes from: a resizable window with its own renderer, or
// an offscreen frame (headless runs, tests, machines without a display) drawn by SDL's software renderer into a
// surface. Both draw through SDL_RenderGeometry.
//
// Input (windowed only), turned into the engine's terms:
//   - the left mouse button is touch 0: press = began, drag = moved, release = ended, in design points;
//   - closing the window asks to quit;
//   - Escape is the device's back key: `onBackKey` runs (nothing happens when it is not set);
//   - losing / regaining focus run the director's onEnterBackground / onEnterForeground callbacks;
//   - a resize sets the director's frame size and keeps the fixed-width design resolution.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Renderer;

class Window {
public:
    // A window of `width` × `height` (window units); null, with one log line, when there is no display.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, bool vsync = true);
    // An offscreen frame of `width` × `height` pixels on SDL's software renderer; null, with one log line, when
    // it cannot be made.
    static std::unique_ptr<Window> offscreen(int width, int height);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isOffscreen() const;
    // The SDL window id (0 offscreen), for code that posts events to this window.
    uint32_t windowId() const;
    // The frame in pixels (the drawable size of a window, which may differ from its size on a high-density
    // screen).
    Size getFrameSize() const;

    // The renderer the director draws with.
    Renderer& renderer();

    // Handles every pending window event (see above). Returns false once the program should quit.
    bool pumpEvents();
    // Clears the frame and maps design points with the director's current visible size.
    void beginFrame();
    // Shows the frame (windowed only).
    void present();
    // The current frame as a PNG at the frame size; false (and one log line) when it cannot be written.
    bool saveScreenshot(const std::string& path) const;
    // The current frame as RGB bytes, top row first.
    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) const;

    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // The back key. Unset by default: the key is ignored.
    std::function<void()> onBackKey;

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool quitRequested_ = false;
};

// Keeps a windowed loop at the animation interval: waits out what is left of each frame's slot (vsync may
// already have done so) and measures the time a frame really took.
class FramePacer {
public:
    explicit FramePacer(double intervalSeconds = 1.0 / 60.0);
    void setInterval(double seconds) { interval_ = seconds; }
    // Sleeps until the current frame's slot is over; returns the seconds since the previous call.
    double waitForNextFrame();

private:
    double interval_;
    uint64_t last_ = 0;
    uint64_t deadline_ = 0;
};

}  // namespace engine
