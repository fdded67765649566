// Recording a run and replaying it: a recording is a script that plays the same game again and holds it to
// the checkpoints it recorded; a game that goes another way stops at the first checkpoint after the change.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/ProgramRun.h"

namespace hosttest {
namespace {

const std::string kSource = PELLOMAR_SOURCE_DIR;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string joinLines(const std::vector<std::string>& all) {
    std::string text;
    for (const std::string& line : all) text += line + "\n";
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A recording less its build line (which names the processor and compiler that recorded it).
std::string withoutBuild(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!startsWith(line, "build ")) out += line + "\n";
    }
    return out;
}

// The frames a recording has run before line `index`.
uint64_t framesBefore(const std::vector<std::string>& all, size_t index) {
    uint64_t frames = 0;
    for (size_t i = 0; i < index; ++i) {
        if (startsWith(all[i], "frames ")) frames += std::stoull(all[i].substr(7));
    }
    return frames;
}

// The frame of the first checkpoint at or after line `index`.
std::string firstCheckpointFrom(const std::vector<std::string>& all, size_t index) {
    for (size_t i = index; i < all.size(); ++i) {
        if (startsWith(all[i], "checkpoint ")) return all[i].substr(11, all[i].find(' ', 11) - 11);
    }
    return "";
}

class RecordReplay : public ::testing::Test {
protected:
    ScratchDir scratch;

    // A fixture recording and its states, copied into the scratch folder (a replay writes its dumps beside it).
    std::vector<std::string> copyFixture(const std::string& name, const std::string& as, bool withStates = true) {
        const std::string base = kSource + "/tests/host/recordings/" + name + ".txt";
        scratch.write(as, readFile(base));
        if (withStates) scratch.write(as + ".states", readFile(base + ".states"));
        return lines(readFile(base));
    }
    ProgramResult replay(const std::string& file, const std::string& data = "data") {
        return runPellomar({"--headless", "--assets", kSource + "/assets", "--data", scratch.file(data), "--script", file},
                           scratch.path());
    }
};

TEST_F(RecordReplay, TheRecordedGamesReplayToTheirEnd) {
    for (const char* name : {"endless_seed7", "timetrial_seed3"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> recording = copyFixture(name, std::string(name) + ".txt");
        size_t checkpoints = 0;
        for (const std::string& line : recording) checkpoints += startsWith(line, "checkpoint ");
        ASSERT_GE(checkpoints, 3u);
        ASSERT_TRUE(startsWith(recording.back(), "checkpoint "));  // the end is a checkpoint too
        const ProgramResult run = replay(std::string(name) + ".txt", std::string("data-") + name);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("differs"), std::string::npos) << run.err;
    }
}

TEST_F(RecordReplay, ARunRecordedNowIsTheFixtureAndReplaysItself) {
    // The scripted endless game, recorded again: the same lines as the fixture, states and all, and its
    // replay recorded once more is the same recording again (a replay records the same inputs).
    scratch.write("game.txt", readFile(kSource + "/tests/host/scripts/endless_seed7.txt"));
    const ProgramResult recorded =
        runPellomar({"--headless", "--assets", kSource + "/assets", "--data", scratch.file("data-1"), "--start", "game",
                     "--mode", "0", "--difficulty", "0", "--seed", "7", "--script", "game.txt", "--record", "now.txt"},
                    scratch.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string fixture = kSource + "/tests/host/recordings/endless_seed7.txt";
    EXPECT_EQ(withoutBuild(scratch.read("now.txt")), withoutBuild(readFile(fixture)));
    EXPECT_EQ(scratch.read("now.txt.states"), readFile(fixture + ".states"));

    const ProgramResult again = runPellomar({"--headless", "--assets", kSource + "/assets", "--data",
                                             scratch.file("data-2"), "--script", "now.txt", "--record", "again.txt"},
                                            scratch.path());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(scratch.read("again.txt"), scratch.read("now.txt"));
}

TEST_F(RecordReplay, KeysAreRecordedAndTheTouchesTheirAimingMakesAreMadeAgain) {
    // Shots aimed with the keys, then the back key (the pause) and back again: the recording holds the keys
    // alone, since keyboard aiming's finger is the game's own, and its replay plays the same game.
    scratch.write("keys.txt",
                  "frames 30\nkey-down left\nframes 20\nkey-up left\nkey space\nframes 60\n"
                  "key-down right\nframes 35\nkey-up right\nkey up\nframes 60\nkey escape\nframes 30\n"
                  "key escape\nframes 30\nkey space\nframes 60\n");
    const ProgramResult recorded =
        runPellomar({"--headless", "--assets", kSource + "/assets", "--data", scratch.file("data-keys"), "--start",
                     "game", "--seed", "11", "--script", "keys.txt", "--record", "keys-recorded.txt"},
                    scratch.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string recording = scratch.read("keys-recorded.txt");
    for (const char* line : {"\nkey-down left\nframes 20\nkey-up left\n", "\nkey-down space\nframes 1\nkey-up space\n",
                             "\nkey-down escape\n", "\nkey-down up\n"}) {
        EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;
    }
    EXPECT_EQ(recording.find("\ndown "), std::string::npos) << recording;
    EXPECT_EQ(recording.find("\nup "), std::string::npos) << recording;
    // The three shots landed: the wall has three eggs more than the same game left alone.
    scratch.write("idle.txt", "frames 335\n");
    ASSERT_EQ(runPellomar({"--headless", "--assets", kSource + "/assets", "--data", scratch.file("data-idle"), "--start",
                           "game", "--seed", "11", "--script", "idle.txt", "--record", "idle-recorded.txt"},
                          scratch.path())
                  .status,
              0);
    auto lastEggs = [](const std::string& text) {
        const size_t at = text.find("eggs=", text.rfind("\ncheckpoint 335 "));
        return std::stoi(text.substr(at + 5));
    };
    EXPECT_EQ(lastEggs(recording), lastEggs(scratch.read("idle-recorded.txt")) + 3) << recording;

    const ProgramResult replayed = replay("keys-recorded.txt", "data-keys-replay");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
}

TEST_F(RecordReplay, AGameOfEveryBuiltModeIsRecordedWithItsWallAndReplays) {
    // Four taps on the wall of each mode, recorded and replayed: the checkpoints read every board the same way.
    scratch.write("taps.txt", "frames 200\ntap 120 600\nframes 60\ntap 250 600\nframes 60\ntap 60 640\n"
                              "frames 60\ntap 300 620\nframes 90\n");
    struct ModeCase {
        const char* mode;
        const char* scene;
    };
    for (const ModeCase& c : {ModeCase{"0", "GameScene"}, ModeCase{"1", "PuzzleGameScene"},
                              ModeCase{"2", "TimeTrialGameScene"}, ModeCase{"3", "FossilGameScene"}}) {
        SCOPED_TRACE(c.scene);
        const std::string file = std::string("mode-") + c.mode + ".txt";
        const ProgramResult recorded =
            runPellomar({"--headless", "--assets", kSource + "/assets", "--data", scratch.file(file + ".data"), "--start",
                         "game", "--mode", c.mode, "--seed", "5", "--script", "taps.txt", "--record", file},
                        scratch.path());
        if (recorded.status == 2 && recorded.err.find("not built yet") != std::string::npos) continue;
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        const std::string recording = scratch.read(file);
        const size_t last = recording.rfind("\ncheckpoint 478 ");
        ASSERT_NE(last, std::string::npos) << recording;
        EXPECT_NE(recording.find(std::string(" scene=") + c.scene + " eggs=", last), std::string::npos) << recording;
        EXPECT_EQ(recording.find(" eggs=0:", last), std::string::npos) << recording;
        const ProgramResult replayed = replay(file, file + ".replay-data");
        EXPECT_EQ(replayed.status, 0) << replayed.err;
    }
}

struct Change {
    const char* what;
    // Changes the recording's lines; returns the index of the first changed line.
    std::function<size_t(std::vector<std::string>&)> apply;
    bool withStates;
    const char* field;  // how the difference is named
};

TEST_F(RecordReplay, AChangedGameStopsAtTheFirstCheckpointAfterTheChangeWithStatusThree) {
    auto lineStarting = [](std::vector<std::string>& all, const std::string& prefix, size_t nth) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (startsWith(all[i], prefix) && nth-- == 0) return i;
        }
        return all.size();
    };
    const Change changes[] = {
        {"another seed deals another wall",
         [&](std::vector<std::string>& all) {
             const size_t at = lineStarting(all, "options ", 0);
             all[at].replace(all[at].find("--seed 7"), 8, "--seed 8");
             return at;
         },
         true, "egg at row "},
        {"the sixth shot aimed elsewhere lands in another cell",
         [&](std::vector<std::string>& all) {
             const size_t at = lineStarting(all, "up ", 5);
             all[at] = "up 40 660";
             return at;
         },
         true, "egg at row "},
        {"without the states file the wall is named as a whole",
         [&](std::vector<std::string>& all) {
             const size_t at = lineStarting(all, "up ", 5);
             all[at] = "up 40 660";
             return at;
         },
         false, "eggs "},
        {"a recording that scored otherwise",
         [&](std::vector<std::string>& all) {
             const size_t at = lineStarting(all, "checkpoint ", 4);
             all[at].replace(all[at].find("score="), std::string::npos, "score=91");
             return at;
         },
         true, "score (recorded 91, replayed 90)"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::vector<std::string> recording = copyFixture("endless_seed7", "changed.txt", change.withStates);
        if (!change.withStates) std::remove(scratch.file("changed.txt.states").c_str());
        const size_t changed = change.apply(recording);
        ASSERT_LT(changed, recording.size());
        scratch.write("changed.txt", joinLines(recording));
        const std::string frame = firstCheckpointFrom(recording, changed);
        ASSERT_FALSE(frame.empty());
        ASSERT_LE(framesBefore(recording, changed), std::stoull(frame));

        const ProgramResult run = replay("changed.txt", std::string("data-") + std::to_string(changed));
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.err.find("differs from the recording at frame " + frame + ": " + change.field), std::string::npos)
            << run.err;
        // Both states beside the recording: the replay's whole, the recording's whole when it was kept.
        const std::string base = "changed.txt.frame-" + frame;
        EXPECT_TRUE(startsWith(scratch.read(base + ".replayed.txt"), "frame " + frame + "\nscene GameScene\n"));
        const std::string recorded = scratch.read(base + ".recorded.txt");
        EXPECT_TRUE(startsWith(recorded, change.withStates ? "frame " + frame : "checkpoint " + frame)) << recorded;
    }
}

TEST_F(RecordReplay, ARecordingsOwnLinesAreCheckedBeforeItRuns) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"frames 2\noptions --seed 3\n", "options must come before the first command that plays"},
        {"options --data elsewhere\n", "options cannot set --data"},
        {"options --seed x\n", "bad value 'x' for --seed"},
        {"checkpoint 12 abc scene=X eggs=0:811c9dc5 score=0\n", "checkpoint needs"},
        {"checkpoint 12 811c9dc5 scene=X eggs=zero score=0\n", "checkpoint needs"},
        {"cancel 1\n", "X Y"},
        {"frames 1\nstored int k 1\n", "stored must come before the first command that plays"},
        {"stored int k x\n", "stored int takes a whole number"},
        {"stored long k 1\n", "stored takes bool, int, float or string"},
        {"stored string k a%2\n", "bad %XX escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        scratch.write("bad.txt", c.script);
        const ProgramResult run = replay("bad.txt");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("bad.txt:"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(RecordReplay, TheReplayStartsFromTheStoreTheRecordedRunStartedWith) {
    // A store with a game behind it: a best score and one game ended (what paces the rate popup and ads).
    scratch.write("game.txt", readFile(kSource + "/tests/host/scripts/endless_seed7.txt"));
    const std::vector<std::string> common = {"--headless", "--assets", kSource + "/assets"};
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), common.begin(), common.end());
        return runPellomar(args, scratch.path());
    };
    ASSERT_EQ(run({"--data", scratch.file("played"), "--start", "game", "--seed", "7", "--script", "game.txt"}).status, 0);
    scratch.write("store.txt", "store -\n");
    const ProgramResult before = run({"--data", scratch.file("played"), "--script", "store.txt"});
    ASSERT_NE(before.out.find("\"game_end_timed\": 1"), std::string::npos) << before.out;

    ASSERT_EQ(run({"--data", scratch.file("played"), "--start", "game", "--frames", "400", "--record", "next.txt"}).status, 0);
    EXPECT_NE(scratch.read("next.txt").find("\nstored int game_end_timed 1\n"), std::string::npos);
    EXPECT_NE(scratch.read("next.txt").find("\nstored int Pellomar%20Brisquetbest_score_0 "), std::string::npos);

    // Never into the player's own store: a replay of it needs a folder of its own.
    const ProgramResult nowhere = run({"--script", "next.txt"});
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_NE(nowhere.err.find("give the replay a --data folder"), std::string::npos) << nowhere.err;

    const ProgramResult replayed = run({"--data", scratch.file("fresh"), "--script", "next.txt"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(run({"--data", scratch.file("fresh"), "--script", "store.txt"}).out, before.out);
}

}  // namespace
}  // namespace hosttest
