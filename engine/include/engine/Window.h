#pragma once
// Where the desktop program draws and where its input comes from: a resizable window with its own renderer, or
// an offscreen frame (headless runs, tests, machines without a display) drawn by pixman into a surface. The
// window draws through SDL_RenderGeometry; both redraw only what changed since the frame they show.
// A window shows a frame only when it changed; an offscreen frame is drawn only when it is read.
//
// The frame keeps the shape it was opened with, whatever the window's shape later: a window of another shape
// shows the whole frame as large as it fits, centred, with black bars on the other two sides (FrameFit). The
// director's frame size, and so the visible size and every screen's layout, never change with the window;
// only the pixels the frame is drawn at follow the window, so it stays sharp at any size.
//
// Input (windowed only), turned into the engine's terms:
//   - the left mouse button is touch 0, mapped through the same fit: press = began (a press on a bar is no
//     touch), drag = moved, release = ended, in design points (a drag onto a bar stays on the frame's edge);
//   - keys go to the director as key events (see Events.h), one press and one release each, auto-repeat
//     left out; F11 and Alt+Enter switch full screen instead, the game never sees them;
//   - closing the window asks to quit;
//   - losing / regaining focus run the director's onEnterBackground / onEnterForeground callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Renderer;

// Where a frame of a fixed shape sits in an output of any shape: as large as fits, centred, whole pixels.
// Output and frame coordinates are pixels from the top-left corner.
struct FrameFit {
    static FrameFit of(Size frame, Size output);
    // An output pixel in frame pixels (outside the frame on a bar), and back.
    Vec2 toFrame(Vec2 output) const;
    Vec2 toOutput(Vec2 frame) const;
    bool contains(Vec2 output) const;

    Size frame;
    Rect box;  // the frame's place in the output
};

// A window's size and place, as the desktop keeps them between runs (window units; the size is the window's
// when it is neither maximised nor full screen).
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool maximized = false;
};

class Window {
public:
    // The smallest window the frame is shown in, window units.
    static constexpr int kMinimumWidth = 240, kMinimumHeight = 320;

    // A window showing a frame of `width` × `height` (window units), opened at that size, or at `place` when
    // one is given and lies on a display now; null, with one log line, when there is no display.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, bool vsync = true,
                                        const WindowPlacement* place = nullptr);
    // Who draws an offscreen frame: pixman, or SDL's software renderer as a window without a graphics card
    // draws (a reference to compare the offscreen picture with).
    enum class Drawing { Pixman, SdlSoftware };
    // An offscreen frame of `width` × `height` pixels; null, with one log line, when it cannot be made.
    static std::unique_ptr<Window> offscreen(int width, int height, Drawing drawing = Drawing::Pixman);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isOffscreen() const;
    // The SDL window id (0 offscreen), for code that posts events to this window.
    uint32_t windowId() const;
    // The frame in pixels (a window's drawable size when it was opened, which may differ from its size on a
    // high-density screen). It stays so while the window is resized.
    Size getFrameSize() const;
    // Where the frame is shown in the window's drawable area now (the whole frame offscreen).
    FrameFit currentFit() const;
    // The window's size and place to keep for the next start (the last ones it had in neither maximised nor
    // full-screen state); zero offscreen.
    WindowPlacement placement() const;
    // Full screen on the window's display, or back to the window it was.
    void toggleFullscreen();
    bool isFullscreen() const;
    // The window's icon, from RGBA pixels (top row first); false when it cannot be set.
    bool setIcon(const std::vector<uint8_t>& rgba, int width, int height);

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
    // Waits for the screenshots asked for, then says how many could not be written.
    size_t failedScreenshots();
    // The current frame as RGB bytes, top row first.
    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height);

    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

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
