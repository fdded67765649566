#include "host/Runtime.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/GameApp.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/JavaHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/SdlMixerAudio.h"
#include "engine/TextureCache.h"
#include "host/StoredValues.h"
#include "host/AddressNotice.h"
#include "host/WindowIcon.h"
#include "host/WindowPlace.h"

namespace host {

namespace {
constexpr const char* kWindowTitle = "Pellomar Brisquet";
// Where a headless run's clock starts: 2026-01-01 00:00:00 UTC.
constexpr std::time_t kHeadlessEpoch = 1767225600;
}

std::string defaultAssetRoot() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (char* base = SDL_GetBasePath()) {  // <build>/bin/ → <repository>/assets
        const fs::path candidate = fs::path(base) / ".." / ".." / "assets";
        SDL_free(base);
        if (fs::is_directory(candidate, error)) return fs::weakly_canonical(candidate, error).string();
    }
#ifdef PELLOMAR_ASSETS_DIR
    return PELLOMAR_ASSETS_DIR;
#else
    return "assets";
#endif
}

Runtime::Runtime(Options options) : options_(std::move(options)) {}

Runtime::~Runtime() {
    engine::Platform::setNoBrowserObserver(nullptr);
    // The window's size and place for the next start.
    if (window_ && !window_->isOffscreen()) saveWindowPlace(*engine::KeyValueStore::getInstance(), window_->placement());
    engine::Clock::setFake(nullptr);
    callLog_.close();
    engine::AudioEngine::reset();
    engine::Director::getInstance()->setRenderer(nullptr);
}

bool Runtime::setUp() {
    engine::Director* director = engine::Director::getInstance();
    auto frameNumber = [this] { return framesRun_.load(); };

    auto registry = std::make_unique<engine::HostRegistry>();
    hostRegistry_ = registry.get();
    engine::JavaHost::setBackend(std::move(registry));
    engine::JavaHost::setFrameCounter(frameNumber);
    engine::AudioEngine::setFrameCounter(frameNumber);
    engine::Platform::setFrameCounter(frameNumber);
    engine::Platform::setLaunchBrowser(!options_.headless);
    // Without a browser the page's address is shown to the player, on the next frame (not in the middle of
    // the tap that asked for it).
    engine::Platform::setNoBrowserObserver([](const std::string& url) {
        engine::Director::getInstance()->runOnMainThread([url] { AddressNotice::show(url); });
    });

    if (!options_.logCallsFile.empty()) {
        if (!callLog_.open(options_.logCallsFile, frameNumber)) {
            std::fprintf(stderr, "pellomar: cannot write the call log %s\n", options_.logCallsFile.c_str());
            return false;
        }
        callLog_.attach(*hostRegistry_);
        // Headless runs keep stderr for errors: the log lines are in the call log.
        if (options_.headless) engine::setLogToStderr(false);
    }

    setUpFiles();
    for (const std::vector<std::string>& value : startStore_) applyStored(value, *engine::KeyValueStore::getInstance());
    if (!setUpFrame()) return false;
    setUpAudio();

    // Headless runs repeat exactly: the game's random source keeps its fixed default (seed 1) unless a seed
    // is given.
    const bool recording = !options_.recordFile.empty();
    seed_ = options_.seed.value_or(options_.headless ? 1u : static_cast<unsigned>(std::time(nullptr)));
    if (options_.seed || !options_.headless) engine::Random::shared().seed(seed_);

    // The wall clock of a headless or recorded run is its frame count: a game's length on the results comes
    // out the same however fast this machine plays it, and a replay reads the calendar the recording did.
    clockStart_ = options_.clockStart.value_or(options_.headless ? kHeadlessEpoch : std::time(nullptr));
    if (options_.headless || recording || options_.clockStart) {
        engine::Clock::setFake([this] { return static_cast<std::time_t>(clockStart_) + static_cast<std::time_t>(framesRun_.load() / 60); });
    }
    repeatable_ = options_.headless || recording || !options_.scriptFile.empty();
    // Every frame steps the game by exactly 1/60 s, in a window too: the window's pacing keeps the frames at
    // that rate, and a machine too slow for it plays slower rather than in bigger steps, so that a game played
    // in a window is the same game when its recording is replayed headless.
    director->setFixedStep(true);
    director->setAnimationInterval(1.0 / 60.0);
    director->onEnterBackground = [director] { director->stopAnimation(); };
    director->onEnterForeground = [director] { director->startAnimation(); };

    if (recording) {
        std::string error;
        if (!recorder_.open(options_.recordFile, error)) {
            std::fprintf(stderr, "pellomar: %s\n", error.c_str());
            return false;
        }
        const engine::Size frame = window_->getFrameSize();
        recorder_.writeHeader(replayOptionWords(options_, static_cast<int>(frame.width), static_cast<int>(frame.height),
                                                seed_, clockStart_),
                              storedLines(*engine::KeyValueStore::getInstance()));
    }
    director->onEnd = [this] { requestQuit(); };
    return true;
}

void Runtime::startRecording() {
    if (recorder_.isOpen()) recorder_.attach([this] { return framesRun_.load(); });
}

void Runtime::finishRecording() { recorder_.finish(framesRun_.load()); }

void Runtime::setUpFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Named before anything asks for the data folder: the engine demo keeps its taps there too.
    files->setApplicationName(GameApp::kApplicationName);
    files->setAssetRoot(options_.assetsDir.empty() ? defaultAssetRoot() : options_.assetsDir);
    if (!options_.dataDir.empty()) files->setWritablePath(options_.dataDir);
}

bool Runtime::setUpFrame() {
    const int width = options_.frameWidth(), height = options_.frameHeight();
    if (!options_.headless) {
        // The last run's size and place, unless this one asks for a size of its own.
        std::optional<engine::WindowPlacement> kept;
        if (options_.screenWidth == 0) kept = loadWindowPlace(*engine::KeyValueStore::getInstance());
        window_ = engine::Window::open(kWindowTitle, width, height, true, kept ? &*kept : nullptr);
        if (!window_) engine::log("main", "no window: drawing offscreen at %dx%d", width, height);
        if (window_) {
            const IconPicture icon = windowIcon(engine::FileUtils::getInstance()->getAssetRoot());
            if (!icon.rgba.empty()) window_->setIcon(icon.rgba, icon.width, icon.height);
        }
    }
    if (!window_) window_ = engine::Window::offscreen(width, height);
    if (!window_) {
        std::fprintf(stderr, "pellomar: cannot make a %dx%d frame to draw into\n", width, height);
        return false;
    }
    const engine::Size frame = window_->getFrameSize();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(frame.width, frame.height);
    if (!options_.checkDamage.empty() && window_->isOffscreen()) {
        const DamageCheck::Against against = options_.checkDamage == "window"      ? DamageCheck::Against::WindowDrawing
                                             : options_.checkDamage == "no-colour" ? DamageCheck::Against::ColourBlind
                                                                                   : DamageCheck::Against::WholeRedraw;
        damageCheck_ = DamageCheck::start(*window_, against);
        if (!damageCheck_) return false;
        director->setRenderer(&damageCheck_->renderer());
    } else if (!window_->isOffscreen()) {
        director->setRenderer(&window_->renderer());
    }
    // Offscreen, the director draws nothing in its frames: the frame is drawn when a screenshot reads it.
    return true;
}

void Runtime::setUpAudio() {
    engine::AudioEngine::setPathResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); });
    if (options_.headless || window_->isOffscreen()) return;  // the recording backend stays
    if (auto mixer = engine::SdlMixerAudio::open()) engine::AudioEngine::setBackend(std::move(mixer));
}

void Runtime::runFrame() {
    engine::Director* director = engine::Director::getInstance();
    if (!window_->pumpEvents()) return;
    const double dt = window_->isOffscreen() ? 0.0 : pacer_.waitForNextFrame();
    // Headless runs are replayable: a picture asked for in one frame is always delivered in the next,
    // however long its decoding takes on this machine.
    if (repeatable_) engine::TextureCache::getInstance()->waitForQueue();
    // In the background the director draws nothing: the last frame stays as it was.
    const bool drawing = director->isAnimating();
    if (drawing) damageCheck_ ? damageCheck_->beginFrame() : window_->beginFrame();
    director->mainLoop(dt);
    if (drawing) window_->present();
    if (drawing && damageCheck_) damageCheck_->compare(framesRun_.load());
    const uint64_t frames = framesRun_.fetch_add(1) + 1;
    frameChecks_.afterFrame(director->getRunningScene(), frames);
    if (recorder_.isOpen()) recorder_.afterFrame(frames);
}

bool Runtime::shouldQuit() const {
    if (quit_ || window_->quitRequested()) return true;
    return options_.frames && framesRun_.load() >= *options_.frames;
}

void Runtime::requestQuit() { quit_ = true; }

bool Runtime::saveScreenshot(const std::string& path) const { return window_->saveScreenshot(path); }

size_t Runtime::failedScreenshots() const { return window_ ? window_->failedScreenshots() : 0; }

uint64_t Runtime::finishDamageCheck() const {
    if (!damageCheck_) return 0;
    damageCheck_->report();
    return damageCheck_->framesDiffering();
}

}  // namespace host
