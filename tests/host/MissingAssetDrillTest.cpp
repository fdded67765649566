// The missing-asset drill: each file of the asset folder in turn (and the folders the game searches) is taken
// out of a copy of it, and a short scripted flow plays through the screens that use it: the splash, the mode
// selection, the difficulty screen, an endless game with a shot, the pause, the results. The program must
// neither crash nor hang, and one log line must name what is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kTimeLimit = 180;

constexpr const char* kFlow =
    "frames 200\n"         // the splash moves on by itself
    "tap-node 2/#0\nframes 40\n"  // Endless
    "tap-node 3/#0\nframes 60\n"  // Easy
    "tap 60 450\nframes 40\n"     // the first shot starts the game
    "tap-node 4/#0\nframes 20\n"  // pause
    "tap-node 10/1/#2\nframes 30\n"  // resume
    "end-game lost 10\nframes 300\n";  // the results

// The sounds the flow makes: preloaded at the start, or played by its taps, its shot and its lost game.
const std::set<std::string>& reachedSounds() {
    static const std::set<std::string> sounds = {"sounds/SE_BreakEgg.mp3", "sounds/SE_Button_1.mp3",
                                                 "sounds/SE_Explosion.mp3", "sounds/SE_Gameover.mp3",
                                                 "sounds/SE_Shot.mp3"};
    return sounds;
}

// Files this flow does not read: the shaders of the platform's grey effect, and the stage maps with their
// tilesets and pictures, read by the puzzle and fossil boards (a garbled tileset is a program test of its own).
bool notReadByThisBuild(const std::string& asset) {
    return asset == "data/gray.fsh" || asset == "data/gray.vsh" || asset.find("stage_tiles") != std::string::npos ||
           asset.ends_with(".tmx");
}

// Files the flow does not reach: the sounds of events a short flow does not make happen (combos, dynamite,
// visitors, the time trial's clock, a cleared stage) and the rate-us popup's pictures. Their runs still must
// neither crash nor hang.
bool notReachedByTheFlow(const std::string& asset) {
    static const std::vector<std::string> unreached = {
        "images/rateUs.png", "images/rateUs_no.png", "images/rateUs_yes.png",
    };
    if (std::find(unreached.begin(), unreached.end(), asset) != unreached.end()) return true;
    return asset.rfind("sounds/SE_", 0) == 0 && !reachedSounds().count(asset);
}

std::vector<std::string> drilledAssets() {
    std::vector<std::string> assets = {"data", "fonts", "images", "res", "sounds"};  // whole folders
    for (const std::string& file : assetFiles()) {
        if (!notReadByThisBuild(file)) assets.push_back(file);
    }
    return assets;
}

class MissingAssetDrill : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingAssetDrill, TheFlowGoesOnAndOneLineNamesIt) {
    const std::string missing = GetParam();
    ScratchDir scratch;
    const std::string assets = mirroredAssets(scratch, missing);
    scratch.write("flow.txt", kFlow);
    const ProgramResult run = runPellomar({"--headless", "--assets", assets, "--data", scratch.file("data"), "--script",
                                           "flow.txt", "--log-calls", "calls.txt"},
                                          scratch.path(), "", kTimeLimit);
    ASSERT_FALSE(run.timedOut) << missing << ": the program hung";
    // Without its pictures a button may not be there to tap: the script then stops, cleanly, at that line.
    const bool buttonGone = run.status == 2 && run.err.find("no node at") != std::string::npos;
    EXPECT_TRUE(run.status == 0 || buttonGone) << run.status << ": " << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;

    // A line names the file (or the folder) when it holds its name as a word of a path.
    const std::string name = fs::path(missing).filename().string();
    std::vector<std::string> naming;
    for (const Json& line : parseJsonLines(scratch.read("calls.txt"))) {
        const std::string& text = line["text"].text;
        const size_t at = text.find(name);
        if (line["log"].text.empty() || at == std::string::npos) continue;
        const size_t end = at + name.size();
        const bool wordEnd = end == text.size() || text[end] == '/' || text[end] == ' ' || text[end] == ')' ||
                             text[end] == ':' || text[end] == ',' || text[end] == '"';
        const bool wordStart = at == 0 || text[at - 1] == '/' || text[at - 1] == ' ' || text[at - 1] == '"';
        if (wordStart && wordEnd) naming.push_back(line["log"].text + ": " + text);
    }
    if (notReachedByTheFlow(missing)) return;
    // At least one line says it is missing; no line is said twice.
    size_t sayingMissing = 0;
    for (const std::string& line : naming) {
        if (line.find("missing") != std::string::npos || line.find("no picture") != std::string::npos) ++sayingMissing;
        EXPECT_EQ(std::count(naming.begin(), naming.end(), line), 1) << line;
    }
    EXPECT_GE(sayingMissing, 1u) << missing << " is named by " << ::testing::PrintToString(naming);
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachAsset, MissingAssetDrill, ::testing::ValuesIn(drilledAssets()), testName);

}  // namespace
}  // namespace hosttest
