#include <SDL2/SDL.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Window.h"
#include "sdl/PngWriter.h"
#include "sdl/SdlRenderer.h"

namespace engine {

namespace {
constexpr int kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3;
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
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;       // offscreen target
    SDL_Renderer* sdlRenderer = nullptr;  // the window's (offscreen, the renderer keeps its own)
    std::unique_ptr<FrameRenderer> renderer;
    // A window draws each frame into this texture, then shows it: the frame stays readable after it is shown
    // (a window's back buffer is undefined once presented). Null when the renderer has no render targets.
    // A software renderer's output is a surface of its own that keeps its pixels: it needs none.
    SDL_Texture* frameTarget = nullptr;
    bool softwareOutput = false;
    bool presentDue = true;       // the window was uncovered or resized: show the frame even unchanged
    bool drawEveryFrame = false;  // offscreen: the director draws each frame (else it is drawn when read)
    bool frameDue = false;        // offscreen: a frame began and was not drawn yet
    bool ownsVideo = false;
    bool mouseDown = false;
    bool inForeground = true;
    PngWriterThread screenshots;  // last: it finishes its pictures before the rest goes

    ~Impl() {
        renderer.reset();
        if (frameTarget) SDL_DestroyTexture(frameTarget);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window coordinates → frame pixels → design points.
    Vec2 toDesign(int windowX, int windowY) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        const float px = static_cast<float>(windowX) * static_cast<float>(pw) / static_cast<float>(ww);
        const float py = static_cast<float>(windowY) * static_cast<float>(ph) / static_cast<float>(wh);
        return Director::getInstance()->convertFrameToDesign({px, py});
    }

    void frameResized() {
        int pw = 0, ph = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
        Director* director = Director::getInstance();
        director->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
        director->setDesignResolutionSize(director->getDesignResolutionSize().width,
                                          director->getDesignResolutionSize().height, ResolutionPolicy::FixedWidth);
    }

    // Makes the frame texture match the output and draws into it from now on.
    void targetFrame() {
        if (!window || softwareOutput || !SDL_RenderTargetSupported(sdlRenderer)) return;
        SDL_SetRenderTarget(sdlRenderer, nullptr);
        int w = 0, h = 0, tw = 0, th = 0;
        SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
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
                director->queueTouch(kTouchCancelled, kMouseTouchId, {});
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

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, bool vsync) {
    // The first click on an unfocused window is a tap too, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window", "no display (%s)", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window());
    Impl& impl = *result->impl_;
    impl.ownsVideo = true;
    impl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl.window) {
        log("window", "cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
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
            impl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!impl.window) {
                log("window", "cannot open a %dx%d window: %s", width, height, SDL_GetError());
                return nullptr;
            }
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
    return result;
}

std::unique_ptr<Window> Window::offscreen(int width, int height) {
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
    impl.renderer = SdlRenderer::offscreen(impl.surface);
    if (!impl.renderer) return nullptr;
    return result;
}

bool Window::isOffscreen() const { return impl_->window == nullptr; }

uint32_t Window::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

Size Window::getFrameSize() const {
    if (impl_->surface) return {static_cast<float>(impl_->surface->w), static_cast<float>(impl_->surface->h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->sdlRenderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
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
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !impl_->mouseDown) {
                    impl_->mouseDown = true;
                    director->queueTouch(kTouchBegan, kMouseTouchId, impl_->toDesign(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (impl_->mouseDown) {
                    director->queueTouch(kTouchMoved, kMouseTouchId, impl_->toDesign(event.motion.x, event.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    director->queueTouch(kTouchEnded, kMouseTouchId, impl_->toDesign(event.button.x, event.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat && onBackKey) onBackKey();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        impl_->frameResized();
                        impl_->presentDue = true;
                        break;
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
        SDL_RenderCopy(impl_->sdlRenderer, impl_->frameTarget, nullptr, nullptr);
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
