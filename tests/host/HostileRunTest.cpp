// The desktop program in an unlucky world: full devices, folders where files belong, scores no game holds,
// damaged pictures, runs that end before their first frame. Each ends with a clear message and the right
// status, never a crash, a hang or a success that was not one.

#include <gtest/gtest.h>

#include <filesystem>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kTimeLimit = 120;

std::string fixture(const std::string& name) { return std::string(PELLOMAR_SOURCE_DIR) + "/tests/data/fixtures/" + name; }

// The log lines of a call log that contain `part`.
std::vector<std::string> linesSaying(const std::string& callLog, const std::string& part) {
    std::vector<std::string> found;
    for (const Json& line : parseJsonLines(callLog)) {
        if (line["text"].text.find(part) != std::string::npos) found.push_back(line["log"].text + ": " + line["text"].text);
    }
    return found;
}

class HostileRunTest : public ::testing::Test {
protected:
    ScratchDir scratch;

    ProgramResult runScript(const std::string& script, std::vector<std::string> extra = {}) {
        scratch.write("script.txt", script);
        std::vector<std::string> args = {"--headless", "--data", scratch.file("data"), "--script", "script.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runPellomar(args, scratch.path(), "", kTimeLimit);
    }
};

TEST_F(HostileRunTest, ScriptsWhoseWorkFailsSayWhyAndExitWithStatus2) {
    struct Case {
        const char* label;
        const char* script;
        std::vector<std::string> extra;
        const char* errorPart;
    };
    const Case cases[] = {
        {"the script is a folder", "", {"--script", "."}, "is a folder"},
        {"a score no game holds", "end-game lost 3e38\n", {"--start", "game"}, "from 0 to 1000000000"},
        {"the store onto a full device", "frames 2\nstore /dev/full\n", {}, "No space left on device"},
        {"a screenshot onto a full device", "frames 2\nscreenshot /dev/full\n", {}, "cannot write the screenshot"},
        {"a dump onto a full device", "frames 2\ndump /dev/full\n", {}, "No space left on device"},
        {"the store into a missing folder", "store no/such/folder.json\n", {}, "cannot write the store"},
        {"the call log onto a full device", "frames 2\n", {"--log-calls", "/dev/full"}, "cannot write the call log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramResult run = runScript(c.script, c.extra);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    }
}

// The pictures of the splash are still loading when these runs end.
TEST_F(HostileRunTest, RunsThatEndBeforeTheirFirstFrameEndCleanly) {
    const ProgramResult noFrames =
        runPellomar({"--headless", "--data", scratch.file("data"), "--frames", "0"}, scratch.path(), "", kTimeLimit);
    EXPECT_EQ(noFrames.status, 0) << noFrames.err;
    EXPECT_EQ(noFrames.err.find("Sanitizer"), std::string::npos) << noFrames.err;

    const ProgramResult failsAtOnce = runScript("tap-node 77/#0\n");
    EXPECT_EQ(failsAtOnce.status, 2) << failsAtOnce.err;
    EXPECT_NE(failsAtOnce.err.find("script.txt:1"), std::string::npos) << failsAtOnce.err;
    EXPECT_EQ(failsAtOnce.err.find("Sanitizer"), std::string::npos) << failsAtOnce.err;
}

TEST_F(HostileRunTest, LeaderboardLineOnAFullDiskIsNotCalledKept) {
    const char* lose = "frames 2\nend-game lost 10\nframes 5\n";
    ASSERT_EQ(runScript(lose, {"--start", "game"}).status, 0);
    const fs::path boards = scratch.file("data/leaderboards");
    ASSERT_TRUE(fs::is_directory(boards));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(boards)) {
        fs::remove(entry.path());
        fs::create_symlink("/dev/full", entry.path());
        ++files;
    }
    ASSERT_GT(files, 0);

    const ProgramResult full = runScript(lose, {"--start", "game", "--log-calls", "calls.txt"});
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_NE(full.err.find("cannot write the leaderboard file"), std::string::npos) << full.err;
    const std::string calls = scratch.read("calls.txt");
    EXPECT_EQ(linesSaying(calls, "kept in").size(), 0u);
    EXPECT_EQ(linesSaying(calls, "could not keep the score 10").size(), 1u);
}

// A picture that would hang or flood its decoder, in the place of the splash and of a sheet: the splash still
// moves on, and one line names the file.
TEST_F(HostileRunTest, DamagedPicturesAreNamedOnceAndTheGameGoesOn) {
    struct Case {
        const char* asset;
        const char* damaged;
    };
    const Case cases[] = {
        {"res/splash.png", "damaged/chunk_length.png"},
        {"images/main_game1.png", "damaged/chunk_length.png"},
        {"images/main_game.png", "damaged/pnm_named.png"},
        {"images/main_game2.png", "damaged/huge_declared.png"},
        // Sound chunks around pixel data that does not inflate: the decoder itself fails, on a loader thread.
        {"images/main_game1.png", "damaged/bad_pixels.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        ScratchDir place;
        const std::string assets = mirroredAssets(place, c.asset, fixture(c.damaged));
        const ProgramResult run = runPellomar({"--headless", "--assets", assets, "--data", place.file("data"),
                                               "--frames", "300", "--log-calls", "-"},
                                              place.path(), "", kTimeLimit);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string file = fs::path(c.asset).filename().string();
        EXPECT_EQ(linesSaying(run.out, "missing or unreadable image: " + std::string(c.asset)).size() +
                      linesSaying(run.out, "missing or unreadable image: " + file).size(),
                  1u)
            << run.out;
        EXPECT_EQ(linesSaying(run.out, "scene: SplashScene -> SelectGameMode").size(), 1u) << "the splash ends";
    }
}

// The stomp puzzle's stage map names a tileset that is not XML any more: the stage does not load, one line
// names the tileset, and the game goes on.
TEST_F(HostileRunTest, GarbledStageTilesetIsNamedAndTheGameGoesOn) {
    ScratchDir place;
    place.write("garbled.tsx", "<tileset name=\"stage_tiles\" tilewidth=\"72\"><tile id=");
    const std::string assets = mirroredAssets(place, "data/stage_tiles.tsx", place.file("garbled.tsx"));
    const ProgramResult run = runPellomar({"--headless", "--assets", assets, "--data", place.file("data"), "--start",
                                           "game", "--mode", "1", "--frames", "60", "--log-calls", "-"},
                                          place.path(), "", kTimeLimit);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesSaying(run.out, "stage_tiles.tsx").size(), 1u) << run.out;
}

}  // namespace
}  // namespace hosttest
