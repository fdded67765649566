// Figures of the player bot and the stage solver, headless and without drawing, in the desktop program's
// runtime:
//   BM_BotEndlessGame   the endless game played by the bot at its best level, its shot search included;
//                       the figure is simulated seconds per wall second (sim_s_per_s)
//   BM_SolverStages     the solver through the first five easy stages; the figure is simulated shots per
//                       second (shots_per_s)
//
//   build/release/bin/bot_bench

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/Director.h"
#include "engine/Log.h"
#include "host/AutoPlayer.h"
#include "host/FirstScene.h"
#include "host/Runtime.h"
#include "solver/SolverPlay.h"

namespace {

std::unique_ptr<host::Runtime> shared;
engine::Renderer* renderer = nullptr;
// The runtime's data folder, made for this run and removed at its end.
std::filesystem::path dataDir;

// One runtime for the process, started on the endless game.
host::Runtime& runtime() {
    if (shared == nullptr) {
        engine::setLogToStderr(false);
        host::Options options;
        options.headless = true;
        dataDir = std::filesystem::temp_directory_path() / ("pellomar-bot-bench-" + std::to_string(::getpid()));
        options.dataDir = dataDir.string();
        options.seed = 5;
        options.start.target = StartOptions::Target::Game;
        options.start.mode = GameMode::Endless;
        shared = std::make_unique<host::Runtime>(options);
        if (!shared->setUp() || host::startFirstScene(*shared) != host::StartResult::Started) std::abort();
        // Headless and without drawing: the frames run, nothing is drawn.
        renderer = engine::Director::getInstance()->getRenderer();
        engine::Director::getInstance()->setRenderer(nullptr);
    }
    return *shared;
}

void BM_BotEndlessGame(benchmark::State& state) {
    host::Runtime& program = runtime();
    host::AutoPlayer bot(host::AutoPlayer::kHighestLevel, 11);
    bot.keepToMode(toInt(GameMode::Endless));
    constexpr int kFrames = 600;  // ten simulated seconds a round
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            bot.beforeFrame();
            program.runFrame();
        }
    }
    state.counters["sim_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / 60.0, benchmark::Counter::kIsRate);
    state.counters["shots"] = bot.figures().shots;
    state.counters["games"] = bot.figures().gamesStarted;
}
// Wall time, not the thread's own CPU time: the figure is per wall second, whatever runs beside the game.
BENCHMARK(BM_BotEndlessGame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

void BM_SolverStages(benchmark::State& state) {
    host::Runtime& program = runtime();
    long shots = 0;
    for (auto _ : state) {
        for (int stage = 1; stage <= 5; ++stage) {
            StageResult result;
            playStage([&program] { program.runFrame(); }, GameMode::Puzzle, EndlessMode::Easy, stage, 1, 32, {}, result);
            shots += result.shots;
        }
    }
    state.counters["shots_per_s"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverStages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scenes go before the runtime that holds the window and the host, as the program ends.
    engine::Director::getInstance()->setRenderer(renderer);
    engine::Director::reset();
    shared.reset();
    if (!dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    return 0;
}
