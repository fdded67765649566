#pragma once
// Where the desktop program draws and where its input comes from: a resizable window with its own renderer, or
// an offscreen frame (headless runs, tests, machines without a display) drawn by SDL's software renderer into a
// surface. Both draw through SDL_RenderGeometry, and both redraw only what changed since the frame they show.
// A window shows a frame only when it changed; an offscreen frame is drawn only when it is read.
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
    // Starts a frame the director draws into, mapping design points with its current visible size. Offscreen
    // (unless drawing every frame) it only notes that the frame is due: it is drawn when read.
    void beginFrame();
    // Shows the frame (windowed only), when it changed or the window needs it shown again.
    void present();
    // Offscreen: whether the director draws each frame into renderer() (true), or the frame is drawn only when
    // it is read (false, the default).
    void setDrawEveryFrame(bool every);
    // Draws a frame that is due but not yet drawn; call before changing the scenes between frames when the
    // frame must keep showing what it showed (the game going to the background).
    void drawDueFrame();
    // Every frame drawn whole (a reference to compare the damage drawing with), or only what changed.
    void setRedrawEverything(bool everything);
    // Only for tests of the damage check: colour changes are overlooked.
    void setDamageIgnoresColour(bool ignores);
    // Pixels the frame drawn last redrew: 0 when nothing had changed, the whole frame's when drawn whole.
    long long lastRedrawnPixels() const;
    // The current frame as a PNG at the frame size; false (and one log line) when it cannot be written. The
    // picture is encoded on a thread of the window's own and is complete when the window is gone.
    bool saveScreenshot(const std::string& path);
    // The current frame as RGB bytes, top row first.
    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height);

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
