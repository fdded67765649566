/*
 * Jitters a window sideways through a chain of steps, each of which moves the window and queues
 * the next one with the director. The function from forWindow and its steps share one `running`
 * flag, which turns away a second shake until the chain has ended. Each step finds the window anew
 * by its id, so a window closed meanwhile just ends the chain.
 */
#include "host/WindowShake.h"

#include <SDL2/SDL.h>

#include <memory>

#include "engine/Director.h"
#include "engine/Window.h"

namespace {

struct ShakeStep {
    uint32_t windowId;
    int restX, restY;
    int frame;
    std::shared_ptr<bool> running;

    void operator()() const {
        SDL_Window* window = SDL_GetWindowFromID(windowId);
        if (window == nullptr) {  // closed meanwhile
            *running = false;
            return;
        }
        if (frame >= WindowShake::kFrames) {
            SDL_SetWindowPosition(window, restX, restY);
            *running = false;
            return;
        }
        SDL_SetWindowPosition(window, restX + WindowShake::offsetAt(frame), restY);
        engine::Director::getInstance()->runOnMainThread(ShakeStep{windowId, restX, restY, frame + 1, running});
    }
};

}  // namespace

int WindowShake::offsetAt(int frame) {
    if (frame < 0 || frame >= kFrames) return 0;
    // Steps 0 to 5 swing by 8, steps 6 to 11 by 4, even ones right and odd ones left.
    const int amplitude = frame < kFrames / 2 ? kAmplitude : kAmplitude / 2;
    return frame % 2 == 0 ? amplitude : -amplitude;
}

std::function<void()> WindowShake::forWindow(engine::Window& window) {
    if (window.isOffscreen()) return nullptr;
    const uint32_t id = window.windowId();
    auto running = std::make_shared<bool>(false);
    return [id, running] {
        SDL_Window* sdl = SDL_GetWindowFromID(id);
        if (sdl == nullptr || *running) return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        *running = true;
        ShakeStep{id, x, y, 0, running}();
    };
}
