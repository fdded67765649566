// Start-up to the first frame of the mode selection screen, headless, with the real assets and the offscreen
// frame of the headless program (which draws a frame only when it is read).
//
// Headless, the splash's 1.9 s wait and the 0.3 s fade are not waited out: frames run at a fixed 1/60 s as fast
// as the machine allows (the textures asked for in one frame are there in the next, as in the program), so the
// wait costs only the work of its 132 frames. Each frame is timed and put in one of three phases:
//   - start-up: from the start of the game to the end of the frame in which the third sheet came in;
//   - waiting: the frames of the 1.9 s after it and of the 0.3 s fade (the splash and the transition drawn);
//   - the rest: the frame that builds the mode selection screen, and its first frame on its own.
// "less_wait_ms" is everything but the waiting frames: what start-up costs on top of the fixed 2.2 s.
//
// Before the benchmarks, two figures from process start: this process's own cold start (static
// initialisation, the store, the decoders, the first texture loads) and the desktop program itself, started
// as a new process and stopped at that frame (everything counted, the waiting frames included).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/NativeEntry.h"
#include "app/StartOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProgramStart = Clock::now();

constexpr int kFrameWidth = 750, kFrameHeight = 1334;
// Far more than the 1 + 114 + 18 frames the way takes.
constexpr int kFrameBudget = 1000;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellomar-startup-XXXXXX").string();
    return mkdtemp(pattern.data());
}

std::string assetRoot() { return std::string(PELLOMAR_SOURCE_DIR) + "/assets"; }

void prepareProcess(const std::string& data) {
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setAssetRoot(assetRoot());
    engine::FileUtils::getInstance()->setWritablePath(data);
}

bool onModeSelection() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    return scene != nullptr && scene->getName() == "SelectGameMode" && !director->isInTransition();
}

struct StartTimes {
    int frames = -1;  // frames run up to and including the first one of the mode selection screen; -1: never
    double totalMs = 0;
    double startUpMs = 0;  // to the end of the frame in which the last sheet came in
    double waitingMs = 0;  // the frames of the wait and of the fade
    int waitingFrames = 0;
    double lessWaitMs() const { return totalMs - waitingMs; }
};

// From a fresh director to the first frame on which the mode selection screen is shown on its own.
StartTimes startToModeSelection(engine::Window& frame) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(static_cast<float>(kFrameWidth), static_cast<float>(kFrameHeight));
    // As in the headless program: the director draws nothing, the offscreen frame would be drawn when read.
    director->setRenderer(nullptr);

    bool sheetsIn = false;
    const int sink = engine::addLogSink([&sheetsIn](const std::string& tag, const std::string& text) {
        if (tag == "splash" && text.rfind("all sheets in", 0) == 0) sheetsIn = true;
    });

    StartTimes times;
    const Clock::time_point started = Clock::now();
    startGame(StartOptions{});
    bool waiting = false;
    for (int n = 1; n <= kFrameBudget; ++n) {
        const Clock::time_point frameStart = Clock::now();
        engine::TextureCache::getInstance()->waitForQueue();
        frame.beginFrame();
        const engine::Scene* before = director->getRunningScene();
        director->mainLoop();
        const Clock::time_point frameEnd = Clock::now();
        if (onModeSelection()) {
            times.frames = n;
            break;
        }
        const bool changing = director->getRunningScene() != before;  // the frame that builds the screen
        if (waiting && !changing) {
            times.waitingMs += msBetween(frameStart, frameEnd);
            ++times.waitingFrames;
        }
        if (sheetsIn && !waiting) {
            times.startUpMs = msBetween(started, frameEnd);
            waiting = true;
        }
    }
    times.totalMs = msBetween(started, Clock::now());
    engine::removeLogSink(sink);
    return times;
}

void resetBetweenStarts() {
    engine::Director::reset();
    engine::TextureCache::getInstance()->waitForQueue();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::KeyValueStore::resetInstance();
    engine::AudioEngine::reset();
    engine::FileUtils::getInstance()->setSearchPaths({});
}

std::unique_ptr<engine::Window>& offscreenFrame() {
    static std::unique_ptr<engine::Window> frame = engine::Window::offscreen(kFrameWidth, kFrameHeight);
    return frame;
}

// Warm-process starts with emptied caches and a fresh store.
void StartupToModeSelection(benchmark::State& state) {
    StartTimes times;
    double startUp = 0, waiting = 0, lessWait = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetBetweenStarts();
        state.ResumeTiming();
        times = startToModeSelection(*offscreenFrame());
        if (times.frames < 0) {
            state.SkipWithError("the mode selection screen never came");
            break;
        }
        startUp += times.startUpMs;
        waiting += times.waitingMs;
        lessWait += times.lessWaitMs();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames"] = times.frames;
    state.counters["start_up_ms"] = startUp / runs;
    state.counters["waiting_ms"] = waiting / runs;
    state.counters["less_wait_ms"] = lessWait / runs;
}
BENCHMARK(StartupToModeSelection)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The desktop program as a new process, headless with the real assets, stopped after `frames` frames.
double runProgram(int frames, const std::string& data) {
    const std::string framesText = std::to_string(frames);
    std::vector<std::string> args = {PELLOMAR_PROGRAM, "--headless", "--frames", framesText, "--assets",
                                     assetRoot(),      "--data",     data};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point started = Clock::now();
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const double ms = msBetween(started, Clock::now());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

int gFramesToModeSelection = 0;

// Process start to exit after the first frame of the mode selection screen: an upper bound of start-up plus
// the work of the waiting frames, with the process's own start and end counted in.
void ProgramToModeSelection(benchmark::State& state) {
    const std::string data = scratchFolder();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        state.ResumeTiming();
        if (runProgram(gFramesToModeSelection, data) < 0) {
            state.SkipWithError("the program did not run to the end");
            break;
        }
    }
    std::filesystem::remove_all(data);
    state.counters["frames"] = gFramesToModeSelection;
}
BENCHMARK(ProgramToModeSelection)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const std::string data = scratchFolder();
    prepareProcess(data);
    if (!offscreenFrame()) {
        std::fprintf(stderr, "startup_bench: no offscreen frame to draw into\n");
        return 1;
    }
    const StartTimes cold = startToModeSelection(*offscreenFrame());
    const double coldMs = msBetween(kProgramStart, Clock::now());
    gFramesToModeSelection = cold.frames;
    std::printf("cold start of this process to the first frame of the mode selection screen: %.1f ms, %.1f ms of it "
                "the %d waiting frames: %.1f ms less the wait (%d frames)\n",
                coldMs, cold.waitingMs, cold.waitingFrames, coldMs - cold.waitingMs, cold.frames);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetBetweenStarts();
    std::filesystem::remove_all(data);
    return cold.frames > 0 ? 0 : 1;
}
