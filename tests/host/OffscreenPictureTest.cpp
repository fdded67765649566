// The offscreen frame (pixman) shows what a window shows: real screens played headless with
// --check-damage window, each frame also drawn whole by SDL's software renderer (as a window without a graphics
// card draws) and compared: within a few levels everywhere but at a few edge pixels.

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "host/ProgramRun.h"

namespace hosttest {
namespace {

struct Scene {
    const char* name;
    std::string script;
    std::vector<std::string> start;
};

struct Figures {
    long edgePixels = -1, beyondTwo = -1, compared = -1, differing = -1;
};

Figures figuresOf(const std::string& err) {
    Figures f;
    std::smatch m;
    if (std::regex_search(err, m, std::regex(R"(the worst frame: (\d+) pixels beyond \d+ levels, (\d+) beyond 2)"))) {
        f.edgePixels = std::stol(m[1]);
        f.beyondTwo = std::stol(m[2]);
    }
    if (std::regex_search(err, m, std::regex(R"((\d+) frames compared, \d+ drawn in part, (\d+) differing)"))) {
        f.compared = std::stol(m[1]);
        f.differing = std::stol(m[2]);
    }
    return f;
}

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class OffscreenPicture : public ::testing::TestWithParam<Scene> {};

TEST_P(OffscreenPicture, EveryFrameLooksAsAWindowDrawsIt) {
    const Scene& scene = GetParam();
    ScratchDir scratch;
    scratch.write("script.txt", scene.script);
    constexpr int kWidth = 375, kHeight = 667;
    std::vector<std::string> args = {"--headless", "--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--seed", "7", "--assets", std::string(PELLOMAR_SOURCE_DIR) + "/assets", "--data",
                                     scratch.file("data"), "--script", "script.txt", "--check-damage", "window"};
    args.insert(args.end(), scene.start.begin(), scene.start.end());
    const ProgramResult run = runPellomar(args, scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const Figures f = figuresOf(run.err);
    EXPECT_GT(f.compared, 50) << run.err;
    EXPECT_EQ(f.differing, 0) << run.err;
    // Edges a pixel apart: a few pixels in a thousand at most. Blending rounds apart, more under translucent
    // layers (an overlay's dimmed screen): within 2 levels on three pixels in four at least.
    EXPECT_GE(f.edgePixels, 0) << run.err;
    EXPECT_LT(f.edgePixels, kWidth * kHeight * 3 / 1000) << run.err;
    EXPECT_LT(f.beyondTwo, kWidth * kHeight / 4) << run.err;
}

const Scene kScenes[] = {
    {"ModeSelection", "frames 80\nquit\n", {"--start", "select"}},
    {"SettingsOverlay", "frames 80\ntap-node 3/#0\nframes 30\nquit\n", {"--start", "select"}},
    {"EndlessGame", "frames 120\ntap 200 450\nframes 60\ntap 100 450\nframes 60\nquit\n",
     {"--start", "game", "--mode", "0", "--difficulty", "1"}},
    {"ResultsOverlay", "frames 120\nend-game lost 2970\nframes 200\nquit\n",
     {"--start", "game", "--mode", "0", "--difficulty", "0"}},
    {"PuzzleStage", "frames 130\nquit\n", {"--start", "game", "--mode", "1", "--difficulty", "0", "--level", "1"}},
    {"HighScoreTable", "frames 120\nend-game lost 2970\nframes 200\ntap-node 9/2/#1/#2\nframes 30\nquit\n",
     {"--start", "game", "--mode", "0", "--difficulty", "0"}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, OffscreenPicture, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hosttest
