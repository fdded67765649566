#pragma once
// The desktop's answer to the phone's long vibration: the window jitters sideways for a few frames and goes
// back exactly where it was. The steps run as main-thread work of the director, one a frame; the offsets are
// fixed (no random draws, so a shake never changes the game's random sequence).

#include <cstdint>
#include <functional>

namespace engine {
class Window;
}

class WindowShake {
public:
    static constexpr int kFrames = 12;
    static constexpr int kAmplitude = 8;  // window units, halving towards the end

    // The shake of `window`; null for an offscreen frame (there is nothing to move). A shake asked for while
    // one runs is ignored, so the window's resting place is never lost.
    static std::function<void()> forWindow(engine::Window& window);
    // The sideways offset of step `frame` (0 .. kFrames - 1); 0 from kFrames on.
    static int offsetAt(int frame);
};
