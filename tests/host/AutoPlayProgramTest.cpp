// The player bot in the desktop program: from the splash it finds its way through the menus into every
// built mode, plays each to its results (or leaves it from the pause screen) and goes on, the same way with
// the same seed, and a bad level is a command-line error.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"
#include "modes/GameBoards.h"

namespace hosttest {
namespace {

struct BotRun {
    ProgramResult result;
    std::vector<std::string> flow;  // the scene changes, in order
    std::string summary;            // the bot's last line
};

BotRun runBot(ScratchDir& scratch, const std::string& level, const std::string& seed, const std::string& frames) {
    BotRun run;
    run.result = runPellomar({"--headless", "--autoplay", level, "--seed", seed, "--frames", frames, "--data",
                              scratch.file("data"), "--log-calls", scratch.file("calls.txt")},
                             scratch.path());
    for (const Json& line : parseJsonLines(scratch.read("calls.txt"))) {
        if (line["log"].text == "flow") run.flow.push_back(line["text"].text);
    }
    const size_t last = run.result.out.rfind("autoplay:");
    if (last != std::string::npos) run.summary = run.result.out.substr(last, run.result.out.find('\n', last) - last);
    return run;
}

int figure(const std::string& summary, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(summary, match, std::regex(name + " ([0-9]+)"))) return -1;
    return std::stoi(match[1]);
}

TEST(AutoPlayProgram, PlaysEveryBuiltModeFromTheMenusToItsResults) {
    ScratchDir scratch;
    // Random aims end games quickly: every built mode gets its turn within twelve and a half minutes of play.
    const BotRun run = runBot(scratch, "0", "3", "45000");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    std::set<std::string> entered;
    bool results = false, menus = false;
    for (const std::string& change : run.flow) {
        const size_t arrow = change.find("-> ");
        if (arrow == std::string::npos) continue;
        const std::string to = change.substr(arrow + 3, change.find(' ', arrow + 3) - arrow - 3);
        entered.insert(to);
        if (change.find("EndingLayer ->") != std::string::npos) results = true;
        if (change.find("TitleLayer -> SelectGameMode") != std::string::npos) menus = true;
    }
    const struct {
        GameMode mode;
        const char* scene;
    } scenes[] = {{GameMode::Endless, "GameScene"},
                  {GameMode::Puzzle, "PuzzleGameScene"},
                  {GameMode::TimeTrial, "TimeTrialGameScene"},
                  {GameMode::Fossil, "FossilGameScene"}};
    for (const auto& s : scenes) {
        if (GameBoards::isBuilt(s.mode)) {
            EXPECT_TRUE(entered.count(s.scene)) << s.scene << " never played";
        }
    }
    EXPECT_TRUE(results) << "no game reached its results";
    EXPECT_TRUE(menus) << "never went back to the mode selection";
    EXPECT_GT(figure(run.summary, "games ended"), 2) << run.summary;
    EXPECT_GT(figure(run.summary, "shots"), 50) << run.summary;
    EXPECT_EQ(figure(run.summary, "frames"), 45000) << run.summary;
}

TEST(AutoPlayProgram, TheSameSeedPlaysTheSameGame) {
    ScratchDir first, second;
    const BotRun a = runBot(first, "3", "8", "6000");
    const BotRun b = runBot(second, "3", "8", "6000");
    ASSERT_EQ(a.result.status, 0) << a.result.err;
    EXPECT_EQ(a.flow, b.flow);
    EXPECT_EQ(figure(a.summary, "shots"), figure(b.summary, "shots"));
    EXPECT_GT(figure(a.summary, "shots"), 10) << a.summary;
    // Every call of the game, frame by frame (the sheets' loading order, which the loader threads decide, aside).
    const auto played = [](const ScratchDir& run) {
        std::vector<std::string> calls;
        for (const Json& line : parseJsonLines(run.read("calls.txt"))) {
            if (line["log"].text == "splash") continue;
            calls.push_back(std::to_string(static_cast<long>(line["frame"].number)) + " " + line["log"].text + line["text"].text +
                            line["audio"].text + line["name"].text + line["host"].text);
        }
        return calls;
    };
    const std::vector<std::string> callsA = played(first), callsB = played(second);
    EXPECT_GT(callsA.size(), 100u);
    EXPECT_TRUE(callsA == callsB) << "the two runs part at call "
                                  << std::mismatch(callsA.begin(), callsA.end(), callsB.begin(), callsB.end()).first - callsA.begin();
}

TEST(AutoPlayProgram, ABotGameRecordedReplaysHeadlessToTheSameEnd) {
    // From the splash through the menus into a game: the bot's touches are the recording's, and the replay
    // (without the bot) meets every checkpoint, the last one inside the game.
    ScratchDir scratch;
    const ProgramResult recorded = runPellomar({"--headless", "--autoplay", "3", "--seed", "4", "--frames", "3000", "--data",
                                                scratch.file("data"), "--record", scratch.file("bot.txt")},
                                               scratch.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string recording = scratch.read("bot.txt");
    EXPECT_NE(recording.find("\noptions "), std::string::npos) << recording;
    EXPECT_EQ(recording.find("--autoplay"), std::string::npos) << "a replay must not start the bot again";
    int touches = 0, checkpoints = 0;
    for (size_t at = recording.find("\ndown "); at != std::string::npos; at = recording.find("\ndown ", at + 1)) ++touches;
    for (size_t at = recording.find("\ncheckpoint "); at != std::string::npos; at = recording.find("\ncheckpoint ", at + 1)) {
        ++checkpoints;
    }
    EXPECT_GT(touches, 10) << recording;
    EXPECT_EQ(checkpoints, 10) << recording;  // every 300 frames, the last one at the end
    const size_t last = recording.rfind("\ncheckpoint 3000 ");
    ASSERT_NE(last, std::string::npos) << recording;
    EXPECT_NE(recording.find(" scene=GameScene eggs=", last), std::string::npos) << recording.substr(last);
    const ProgramResult replayed =
        runPellomar({"--headless", "--data", scratch.file("replay-data"), "--script", scratch.file("bot.txt")}, scratch.path());
    EXPECT_EQ(replayed.status, 0) << replayed.err << replayed.out;
}

TEST(AutoPlayProgram, ALevelOutOfRangeIsACommandLineError) {
    ScratchDir scratch;
    EXPECT_EQ(runPellomar({"--headless", "--autoplay", "4", "--frames", "10"}, scratch.path()).status, 2);
    EXPECT_EQ(runPellomar({"--headless", "--autoplay=-1", "--frames", "10"}, scratch.path()).status, 2);
    // Without a level the bot plays its best; the next option is not taken for one.
    const ProgramResult best = runPellomar({"--headless", "--autoplay", "--frames", "700", "--data", scratch.file("d")},
                                           scratch.path());
    EXPECT_EQ(best.status, 0) << best.err;
    EXPECT_NE(best.out.find("autoplay: level 3"), std::string::npos) << best.out;
}

}  // namespace
}  // namespace hosttest
