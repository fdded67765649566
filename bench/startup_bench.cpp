// Start-up to the first frame of the mode selection screen, headless, with the real assets: the splash loads
// the three sheets on the loader thread and preloads the sounds, waits 1.9 s and fades for 0.3 s. Frames run
// at a fixed 1/60 s as fast as the machine allows, so those 2.2 s cost only their frames' work; what is
// measured is the start-up's own cost.
//
// The first figure printed is a cold start from the program's static initialisation (store, decoder, first
// texture loads); the benchmark then repeats warm-process starts with emptied caches and a fresh store.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameTypes.h"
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

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProgramStart = Clock::now();

// The sheets may take their time on the loader thread; frames spin meanwhile.
constexpr auto kTimeBudget = std::chrono::seconds(20);

std::string scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellomar-startup-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void prepareProcess(const std::string& data) {
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setAssetRoot(std::string(PELLOMAR_SOURCE_DIR) + "/assets");
    engine::FileUtils::getInstance()->setWritablePath(data);
}

bool onModeSelection() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    return scene != nullptr && scene->getName() == "SelectGameMode" && !director->isInTransition();
}

// From a fresh director to the first frame on which the mode selection screen is shown on its own. The
// number of frames it took, or -1 when it never came.
int startToModeSelection() {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(750, 1334);
    startGame(StartOptions{});
    const Clock::time_point started = Clock::now();
    for (int frame = 1; Clock::now() - started < kTimeBudget; ++frame) {
        director->mainLoop();
        if (onModeSelection()) return frame;
    }
    return -1;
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

void StartupToModeSelection(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetBetweenStarts();
        state.ResumeTiming();
        frames = startToModeSelection();
        if (frames < 0) {
            state.SkipWithError("the mode selection screen never came");
            break;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartupToModeSelection)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const std::string data = scratchFolder();
    prepareProcess(data);
    const int frames = startToModeSelection();
    const double cold = std::chrono::duration<double, std::milli>(Clock::now() - kProgramStart).count();
    std::printf("cold start to the mode selection screen: %.1f ms (%d frames; the 2.2 s of waiting cost only their frames)\n",
                cold, frames);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetBetweenStarts();
    std::filesystem::remove_all(data);
    return frames > 0 ? 0 : 1;
}
