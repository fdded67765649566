// The desktop program run headless, as tests and tools run it, each figure from whole child processes:
//   - a frame of ten simulated minutes of the seeded endless game without screenshots (CPU time, the run's
//     start-up taken off);
//   - a screenshot at 750x1334 and at 1080x2340, one every second of play (wall time over the same run
//     without them, per screenshot);
//   - the peak memory of a run with screenshots (the scripted endless game of the tests, four pictures).
//
//   build/release/bin/headless_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

constexpr int kTenMinutes = 60 * 600;

std::vector<std::string> endlessGame(const std::string& scratch, const std::string& script,
                                     const std::string& screen = "750x1334") {
    return {"--headless", "--screen", screen, "--start", "game", "--mode", "0", "--difficulty", "0", "--seed", "7",
            "--data", scratch + "/data", "--script", scratch + "/" + script};
}

void BM_HeadlessEndlessFrame(benchmark::State& state) {
    const std::string scratch = bench::makeScratch();
    bench::writeTenMinutesOfPlay(scratch + "/ten.txt");
    std::ofstream(scratch + "/start.txt") << "frames 1\nquit\n";
    double perFrameUs = 0;
    for (auto _ : state) {
        const bench::ProgramCost start = bench::runProgram(endlessGame(scratch, "start.txt"));
        const bench::ProgramCost play = bench::runProgram(endlessGame(scratch, "ten.txt"));
        if (!start.ran || !play.ran) {
            state.SkipWithError(("cannot run " + bench::programBesideMe()).c_str());
            break;
        }
        perFrameUs = (play.cpuSeconds - start.cpuSeconds) * 1e6 / kTenMinutes;
        state.SetIterationTime(play.cpuSeconds - start.cpuSeconds);
    }
    state.counters["us_per_frame"] = perFrameUs;
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
}
BENCHMARK(BM_HeadlessEndlessFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument: 0 at 750x1334, 1 at 1080x2340.
void BM_HeadlessScreenshot(benchmark::State& state) {
    const std::string screen = state.range(0) == 0 ? "750x1334" : "1080x2340";
    constexpr int kShots = 30;
    const std::string scratch = bench::makeScratch();
    {
        std::ofstream with(scratch + "/with.txt"), without(scratch + "/without.txt");
        for (int i = 0; i < kShots; ++i) {
            const std::string play = "tap " + std::to_string(40 + (i * 53) % 300) + " 500\nframes 58\n";
            with << play << "screenshot " << scratch << "/shot.png\n";
            without << play;
        }
    }
    double perShotMs = 0;
    for (auto _ : state) {
        const bench::ProgramCost without = bench::runProgram(endlessGame(scratch, "without.txt", screen));
        const bench::ProgramCost with = bench::runProgram(endlessGame(scratch, "with.txt", screen));
        if (!without.ran || !with.ran) {
            state.SkipWithError(("cannot run " + bench::programBesideMe()).c_str());
            break;
        }
        perShotMs = (with.wallSeconds - without.wallSeconds) * 1e3 / kShots;
        state.SetIterationTime((with.wallSeconds - without.wallSeconds) / kShots);
    }
    state.counters["ms_per_shot"] = perShotMs;
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
}
BENCHMARK(BM_HeadlessScreenshot)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessPeakMemoryWithScreenshots(benchmark::State& state) {
    const std::string scratch = bench::makeScratch();
    std::filesystem::copy_file(std::string(PELLOMAR_SOURCE_DIR) + "/tests/host/scripts/endless_seed7.txt",
                               scratch + "/game.txt");
    long peakKilobytes = 0;
    for (auto _ : state) {
        std::vector<std::string> args = endlessGame(scratch, "game.txt");
        // The script writes its pictures and dumps beside the working folder's files: run it from the scratch.
        std::error_code error;
        const std::filesystem::path here = std::filesystem::current_path(error);
        std::filesystem::current_path(scratch, error);
        const bench::ProgramCost run = bench::runProgram(args);
        std::filesystem::current_path(here, error);
        if (!run.ran) {
            state.SkipWithError(("cannot run " + bench::programBesideMe()).c_str());
            break;
        }
        peakKilobytes = run.peakKilobytes;
    }
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
}
BENCHMARK(BM_HeadlessPeakMemoryWithScreenshots)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
