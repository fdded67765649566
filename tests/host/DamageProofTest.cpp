// Drawing only what changed shows, at every frame, exactly what drawing everything shows. The program runs
// scripted sequences with --check-damage: each frame is drawn both ways and compared pixel for pixel (the
// program exits with status 3 and names the frame when they differ). A check that overlooks colour changes
// must be caught by the same comparison.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/ProgramRun.h"

namespace hosttest {
namespace {

// A smaller frame than the phone's keeps the reference redraws cheap; the damage is found the same way.
constexpr const char* kScreen = "250x445";

std::string endlessScript() {
    std::ifstream in(std::string(PELLOMAR_SOURCE_DIR) + "/tests/host/scripts/endless_seed7.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Summary {
    long compared = -1, drawnInPart = -1, differing = -1;
};

// The counts of the check's last line.
Summary summaryOf(const std::string& err) {
    Summary summary;
    const std::regex line(R"((\d+) frames compared, (\d+) drawn in part, (\d+) differing)");
    for (std::sregex_iterator it(err.begin(), err.end(), line), end; it != end; ++it) {
        summary = {std::stol((*it)[1]), std::stol((*it)[2]), std::stol((*it)[3])};
    }
    return summary;
}

ProgramResult check(const std::string& what, const std::string& script, std::vector<std::string> start) {
    ScratchDir scratch;
    scratch.write("script.txt", script);
    std::vector<std::string> args = {"--headless", "--screen", kScreen, "--seed", "7", "--assets",
                                     std::string(PELLOMAR_SOURCE_DIR) + "/assets", "--data", scratch.file("data"),
                                     "--script", "script.txt", "--check-damage", what};
    args.insert(args.end(), start.begin(), start.end());
    return runPellomar(args, scratch.path());
}

struct Sequence {
    const char* name;
    const char* what;
    std::string script;
    std::vector<std::string> start;
};

const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> all = {
        {"Menus", "the splash fading to the mode selection, its settings overlay fading in, switches turned",
         "frames 260\ntap-node 3/#0\nframes 30\ntap-node 8/2/#0\nframes 5\ntap-node 8/2/#1\nframes 20\nquit\n", {}},
        {"IntoAGame", "a difficulty chosen, the fade into the game", "frames 60\ntap-node 3/#1\nframes 90\nquit\n",
         {"--start", "title", "--mode", "0"}},
        {"EndlessGame",
         "the endless game left alone until the visitor flies over, then breaks, falls, the stamp, the results",
         "frames 3800\n" + endlessScript(), {"--start", "game", "--mode", "0", "--difficulty", "0"}},
        {"PauseOverlay", "the pause overlay fading in over a game", "frames 120\ntap-node 4/#0\nframes 40\nquit\n",
         {"--start", "game", "--mode", "0", "--difficulty", "1"}},
        {"TimeTrial", "the time trial: shots, then the results fading in",
         "frames 60\ntap 236 600\nframes 40\ntap 100 600\nframes 40\ntap 228 600\nframes 60\n"
         "end-game cleared 95.7\nframes 200\nquit\n",
         {"--start", "game", "--mode", "2", "--difficulty", "0"}},
    };
    return all;
}

class DamageProof : public ::testing::TestWithParam<size_t> {};

TEST_P(DamageProof, EveryFrameMatchesAWholeRedraw) {
    const Sequence& sequence = sequences()[GetParam()];
    SCOPED_TRACE(sequence.what);
    const ProgramResult run = check("all", sequence.script, sequence.start);
    EXPECT_EQ(run.status, 0) << run.err;
    const Summary summary = summaryOf(run.err);
    EXPECT_GT(summary.compared, 100);
    EXPECT_GT(summary.drawnInPart, 10) << "the sequence must draw frames in part, or it proves nothing";
    EXPECT_EQ(summary.differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, DamageProof, ::testing::Range<size_t>(0, sequences().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return sequences()[info.param].name; });

TEST(DamageCheck, AMissedKindOfChangeIsCaught) {
    // The first break's fading pieces are colour changes only: overlooking them leaves stale pixels.
    const ProgramResult run = check("no-colour", "frames 30\ntap 236 600\nframes 100\nquit\n",
                                    {"--start", "game", "--mode", "0", "--difficulty", "0"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("differs from a whole redraw in"), std::string::npos) << run.err;
    EXPECT_GT(summaryOf(run.err).differing, 0);
}

}  // namespace
}  // namespace hosttest
