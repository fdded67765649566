#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Window.h"
#include "sdl/PngWriter.h"
#include "sdl/PixmanRenderer.h"
#include "sdl/SdlRenderer.h"

namespace engine {

namespace {
constexpr int kMouseTouchId = 0;

// Whether `renderer` draws with an OpenGL that rasterises on the CPU (Mesa's llvmpipe or softpipe).
bool onSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software Rasterizer"));
}

KeyCode keyCodeOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_p: return KeyCode::P;
        default: return KeyCode::Unknown;
    }
}

bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_F11) return true;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT) != 0;
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;       // offscreen target
    SDL_Renderer* sdlRenderer = nullptr;  // the window's (offscreen: none, or a software reference's)
    std::unique_ptr<FrameRenderer> renderer;
    // A window draws each frame into this texture, then shows it: the frame stays readable after it is shown
    // (a window's back buffer is undefined once presented). Null when the renderer has no render targets.
    // Not needed where a software renderer shows the frame at its own size: its output keeps its pixels.
    SDL_Texture* frameTarget = nullptr;
    Size frame;  // the shape the window was opened with, in drawable pixels
    WindowPlacement place;
    bool ownsVideo = false;
    bool mouseDown = false;
    bool inForeground = true;
    bool warnedNoTargets = false;
    bool softwareOutput = false;
    bool presentDue = true;       // the window was uncovered or resized: show the frame even unchanged
    bool drawEveryFrame = false;  // offscreen: the director draws each frame (else it is drawn when read)
    bool frameDue = false;        // offscreen: a frame began and was not drawn yet
    PngWriterThread screenshots;  // last: it finishes its pictures before the rest goes

    ~Impl() {
        renderer.reset();
        if (frameTarget) SDL_DestroyTexture(frameTarget);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Size outputSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // Window coordinates → drawable pixels.
    Vec2 toOutput(int windowX, int windowY) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const Size output = outputSize();
        return {static_cast<float>(windowX) * output.width / static_cast<float>(std::max(ww, 1)),
                static_cast<float>(windowY) * output.height / static_cast<float>(std::max(wh, 1))};
    }

    // Where the frame is drawn: fitted, or over the whole window when the renderer has no render targets.
    FrameFit fit() const {
        if (SDL_RenderTargetSupported(sdlRenderer)) return FrameFit::of(frame, outputSize());
        FrameFit whole;
        whole.frame = frame;
        whole.box = Rect({}, outputSize());
        return whole;
    }

    // Drawable pixels → frame pixels → design points; a point on a bar is held to the frame's edge.
    Vec2 toDesign(Vec2 output) const {
        const Vec2 inFrame = fit().toFrame(output);
        const Vec2 held(std::clamp(inFrame.x, 0.f, frame.width), std::clamp(inFrame.y, 0.f, frame.height));
        return Director::getInstance()->convertFrameToDesign(held);
    }

    // The size and place worth keeping: only those of a plain window.
    void notePlacement() {
        const Uint32 flags = SDL_GetWindowFlags(window);
        place.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
        if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
            return;
        }
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.width, &place.height);
    }

    void key(const SDL_KeyboardEvent& event, bool pressed) {
        if (event.repeat) return;
        if (isFullscreenToggle(event)) {
            if (pressed) toggleFullscreen();
            return;
        }
        const KeyCode code = keyCodeOf(event.keysym.sym);
        if (code != KeyCode::Unknown) Director::getInstance()->queueKey(code, pressed);
    }

    void toggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            log("window", "cannot switch full screen: %s", SDL_GetError());
        }
    }

    // The frame fills the output at its own size, and the output keeps its pixels between presents: drawing
    // straight into it saves a texture and a copy a frame.
    bool drawsStraight() const {
        if (!softwareOutput) return false;
        const Size output = outputSize();
        const Rect box = FrameFit::of(frame, output).box;
        return box.origin.x == 0.f && box.origin.y == 0.f && box.size.width == output.width &&
               box.size.height == output.height;
    }

    // Makes the frame texture match the output and draws into it from now on (or draws straight).
    void targetFrame() {
        if (!window) return;
        if (!SDL_RenderTargetSupported(sdlRenderer)) {
            if (!warnedNoTargets) log("window", "the renderer cannot draw into textures: the frame fills the window");
            warnedNoTargets = true;
            return;
        }
        SDL_SetRenderTarget(sdlRenderer, nullptr);
        if (drawsStraight()) {
            if (frameTarget) {
                SDL_DestroyTexture(frameTarget);
                frameTarget = nullptr;
                renderer->invalidate();
            }
            return;
        }
        const Rect box = FrameFit::of(frame, outputSize()).box;
        const int w = static_cast<int>(box.size.width), h = static_cast<int>(box.size.height);
        int tw = 0, th = 0;
        if (frameTarget) SDL_QueryTexture(frameTarget, nullptr, nullptr, &tw, &th);
        if (frameTarget && (tw != w || th != h)) {
            SDL_DestroyTexture(frameTarget);
            frameTarget = nullptr;
        }
        if (!frameTarget && w > 0 && h > 0) {
            frameTarget = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            renderer->invalidate();  // a new texture holds nothing yet
        }
        if (frameTarget) SDL_SetRenderTarget(sdlRenderer, frameTarget);
    }

    void focusChanged(bool gained) {
        Director* director = Director::getInstance();
        if (!gained && inForeground) {
            inForeground = false;
            if (mouseDown) {  // the release will never come to us
                mouseDown = false;
                director->queueTouch(TouchPhase::Cancelled, kMouseTouchId, {});
            }
            if (director->onEnterBackground) director->onEnterBackground();
        } else if (gained && !inForeground) {
            inForeground = true;
            if (director->onEnterForeground) director->onEnterForeground();
        }
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

namespace {
// Whether a window at `place` would show on one of the displays now (a display may have gone since).
bool onSomeDisplay(const WindowPlacement& place) {
    if (place.width < Window::kMinimumWidth || place.height < Window::kMinimumHeight) return false;
    const SDL_Point centre{place.x + place.width / 2, place.y + place.height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return true;
    }
    return false;
}
}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, bool vsync,
                                     const WindowPlacement* place) {
    // The first click on an unfocused window is a tap too, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window", "no display (%s)", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window());
    Impl& impl = *result->impl_;
    impl.ownsVideo = true;
    const bool restored = place != nullptr && onSomeDisplay(*place);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (restored && place->maximized ? SDL_WINDOW_MAXIMIZED : 0);
    auto createWindow = [&] {
        return restored ? SDL_CreateWindow(title.c_str(), place->x, place->y, place->width, place->height, flags)
                        : SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                           flags);
    };
    impl.window = createWindow();
    if (!impl.window) {
        log("window", "cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl.window, kMinimumWidth, kMinimumHeight);
    // Mesa's software OpenGL (a machine without a graphics card, or an X server without one) costs far more
    // for a 2D frame than SDL's own software renderer, which also keeps its frame between presents. Without a
    // graphics card the software renderer is taken at once; otherwise OpenGL is asked what it runs on. A
    // renderer named in SDL_RENDER_DRIVER is left to SDL.
    const bool chosenBySdl = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    std::error_code noCard;
    bool software = !chosenBySdl && !std::filesystem::exists("/dev/dri", noCard);
    if (!software) {
        const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        impl.sdlRenderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
        if (!impl.sdlRenderer) impl.sdlRenderer = SDL_CreateRenderer(impl.window, -1, vsyncFlag);
        if (!impl.sdlRenderer) {
            log("window", "no renderer for the window: %s", SDL_GetError());
            return nullptr;
        }
        if (!chosenBySdl && onSoftwareOpenGl(impl.sdlRenderer)) {
            // A window that had an OpenGL renderer would show its surface through OpenGL: make a new one.
            SDL_DestroyRenderer(impl.sdlRenderer);
            impl.sdlRenderer = nullptr;
            SDL_DestroyWindow(impl.window);
            impl.window = createWindow();
            if (!impl.window) {
                log("window", "cannot open a %dx%d window: %s", width, height, SDL_GetError());
                return nullptr;
            }
            SDL_SetWindowMinimumSize(impl.window, kMinimumWidth, kMinimumHeight);
            software = true;
        }
    }
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl.sdlRenderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
        if (!impl.sdlRenderer) {
            log("window", "no software renderer for the window: %s", SDL_GetError());
            return nullptr;
        }
    }
    SDL_RendererInfo info{};
    impl.softwareOutput = SDL_GetRendererInfo(impl.sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    log("window", "drawing with SDL's %s renderer", info.name ? info.name : "unknown");
    impl.renderer = std::make_unique<SdlRenderer>(impl.sdlRenderer);
    // The frame's shape is the one asked for, in drawable pixels (twice the window units on a dense screen).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(impl.window, &ww, &wh);
    const Size output = impl.outputSize();
    impl.frame = {static_cast<float>(width) * output.width / static_cast<float>(std::max(ww, 1)),
                  static_cast<float>(height) * output.width / static_cast<float>(std::max(ww, 1))};
    impl.place = {0, 0, width, height, false};
    if (restored) impl.place = *place;
    impl.notePlacement();
    return result;
}

std::unique_ptr<Window> Window::offscreen(int width, int height, Drawing drawing) {
    std::unique_ptr<Window> result(new Window());
    Impl& impl = *result->impl_;
    if (width <= 0 || height <= 0) {
        log("window", "no %dx%d offscreen frame", width, height);
        return nullptr;
    }
    impl.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl.surface) {
        log("window", "cannot make a %dx%d offscreen frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (drawing == Drawing::SdlSoftware) {
        impl.sdlRenderer = SDL_CreateSoftwareRenderer(impl.surface);
        if (!impl.sdlRenderer) {
            log("window", "no software renderer for a %dx%d frame: %s", width, height, SDL_GetError());
            return nullptr;
        }
        impl.renderer = std::make_unique<SdlRenderer>(impl.sdlRenderer);
        return result;
    }
    impl.renderer = PixmanRenderer::offscreen(impl.surface);
    if (!impl.renderer) return nullptr;
    return result;
}

bool Window::isOffscreen() const { return impl_->window == nullptr; }

uint32_t Window::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

Size Window::getFrameSize() const {
    if (impl_->surface) return {static_cast<float>(impl_->surface->w), static_cast<float>(impl_->surface->h)};
    return impl_->frame;
}

FrameFit Window::currentFit() const {
    if (impl_->surface) return FrameFit::of(getFrameSize(), getFrameSize());
    return impl_->fit();
}

WindowPlacement Window::placement() const { return impl_->window ? impl_->place : WindowPlacement{}; }

void Window::toggleFullscreen() {
    if (impl_->window) impl_->toggleFullscreen();
}

bool Window::isFullscreen() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::setIcon(const std::vector<uint8_t>& rgba, int width, int height) {
    if (!impl_->window || width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        return false;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    SDL_SetWindowIcon(impl_->window, icon);
    SDL_FreeSurface(icon);
    return true;
}

Renderer& Window::renderer() { return *impl_->renderer; }

bool Window::pumpEvents() {
    if (isOffscreen()) return !quitRequested_;
    Director* director = Director::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN: {
                const Vec2 at = impl_->toOutput(event.button.x, event.button.y);
                const bool onFrame = currentFit().contains(at);
                if (event.button.button == SDL_BUTTON_LEFT && !impl_->mouseDown && onFrame) {
                    impl_->mouseDown = true;
                    director->queueTouch(TouchPhase::Began, kMouseTouchId, impl_->toDesign(at));
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (impl_->mouseDown) {
                    director->queueTouch(TouchPhase::Moved, kMouseTouchId,
                                         impl_->toDesign(impl_->toOutput(event.motion.x, event.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    director->queueTouch(TouchPhase::Ended, kMouseTouchId,
                                         impl_->toDesign(impl_->toOutput(event.button.x, event.button.y)));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                impl_->key(event.key, event.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        impl_->notePlacement();
                        impl_->presentDue = true;
                        break;
                    case SDL_WINDOWEVENT_MOVED: impl_->notePlacement(); break;
                    case SDL_WINDOWEVENT_EXPOSED: impl_->presentDue = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: impl_->focusChanged(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: impl_->focusChanged(true); break;
                    default: break;
                }
                break;
            default:
                break;
        }
    }
    return !quitRequested_;
}

void Window::beginFrame() {
    if (isOffscreen() && !impl_->drawEveryFrame) {
        impl_->frameDue = true;
        return;
    }
    impl_->targetFrame();
    impl_->renderer->setVisibleSize(Director::getInstance()->getVisibleSize());
    impl_->renderer->beginFrame();
}

void Window::present() {
    if (isOffscreen()) return;  // an offscreen frame is drawn when it is read
    const bool changed = impl_->renderer->flush();
    if (!changed && !impl_->presentDue) return;
    impl_->presentDue = false;
    if (impl_->frameTarget) {
        SDL_SetRenderTarget(impl_->sdlRenderer, nullptr);
        SDL_SetRenderDrawColor(impl_->sdlRenderer, 0, 0, 0, 255);
        SDL_RenderClear(impl_->sdlRenderer);  // the bars
        const Rect box = currentFit().box;
        const SDL_Rect place{static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                             static_cast<int>(box.size.width), static_cast<int>(box.size.height)};
        SDL_RenderCopy(impl_->sdlRenderer, impl_->frameTarget, nullptr, &place);
    }
    SDL_RenderPresent(impl_->sdlRenderer);
}

void Window::setDrawEveryFrame(bool every) { impl_->drawEveryFrame = every; }

void Window::drawDueFrame() {
    if (!impl_->frameDue) return;
    impl_->frameDue = false;
    Director* director = Director::getInstance();
    impl_->renderer->setVisibleSize(director->getVisibleSize());
    impl_->renderer->beginFrame();
    director->drawFrame(*impl_->renderer);
}

void Window::setRedrawEverything(bool everything) { impl_->renderer->setDamageTracking(!everything); }

void Window::setDamageIgnoresColour(bool ignores) {
    impl_->renderer->setDamageCheck(ignores ? DamageCheck::IgnoreColour : DamageCheck::Everything);
}

long long Window::lastRedrawnPixels() const { return impl_->renderer->lastRedrawnPixels(); }

bool Window::saveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!readPixels(rgb, width, height)) {
        log("renderer", "cannot read the frame for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return impl_->screenshots.write(path, std::move(rgb), width, height);
}

size_t Window::failedScreenshots() {
    impl_->screenshots.finish();
    return impl_->screenshots.failedCount();
}

bool Window::readPixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    drawDueFrame();
    if (impl_->frameTarget) SDL_SetRenderTarget(impl_->sdlRenderer, impl_->frameTarget);
    const bool read = impl_->renderer->readPixels(rgb, width, height);
    if (impl_->frameTarget) SDL_SetRenderTarget(impl_->sdlRenderer, nullptr);
    return read;
}

FramePacer::FramePacer(double intervalSeconds) : interval_(intervalSeconds) {}

double FramePacer::waitForNextFrame() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t slot = static_cast<uint64_t>(interval_ * static_cast<double>(frequency));
    const uint64_t tolerance = frequency / 500;  // 2 ms: a vsynced present already lands about on time
    uint64_t now = SDL_GetPerformanceCounter();
    if (last_ == 0) {
        last_ = now;
        deadline_ = now + slot;
        return 0.0;
    }
    if (now + tolerance < deadline_) {
        // Early: sleep the rest (the kernel's sleep is good to a fraction of a millisecond); keep the cadence.
        const uint64_t remainingNs = (deadline_ - now) * 1000000000ull / frequency;
        std::this_thread::sleep_for(std::chrono::nanoseconds(remainingNs));
        now = SDL_GetPerformanceCounter();
        deadline_ += slot;
    } else {
        // On time (vsync did the waiting) or late: the next slot starts now, so there is no catching up.
        deadline_ = now + slot;
    }
    const double elapsed = static_cast<double>(now - last_) / static_cast<double>(frequency);
    last_ = now;
    return elapsed;
}

}  // namespace engine
