// The stomp puzzle in the desktop program, from the menus as a player goes: the mode, the difficulty, a stage
// cleared with one shot, its banner and the results with the bonus, "Next Round" into the next stage with the
// score carried, that stage lost on the danger line, and its retry. The two stages are the maps of
// tests/host/stages, put in place of easy stages 1 and 2 over the game's own assets.

#include <gtest/gtest.h>

#include <filesystem>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace fs = std::filesystem;

namespace hosttest {
namespace {

class PuzzleProgramTest : public ::testing::Test {
protected:
    ScratchDir scratch;

    // The repository's assets, linked, with the test stages as easy stages 1 and 2.
    std::string stageAssets() {
        const fs::path root = fs::path(scratch.path()) / "assets";
        const fs::path assets = fs::path(PELLOMAR_SOURCE_DIR) / "assets";
        fs::create_directories(root / "data");
        for (const char* part : {"images", "sounds", "res", "fonts"}) fs::create_symlink(assets / part, root / part);
        for (const fs::directory_entry& entry : fs::directory_iterator(assets / "data")) {
            const std::string name = entry.path().filename().string();
            if (name.find("_stage_") == std::string::npos) fs::create_symlink(entry.path(), root / "data" / name);
        }
        const fs::path stages = fs::path(PELLOMAR_SOURCE_DIR) / "tests/host/stages";
        fs::copy_file(stages / "one_shot_clear.tmx", root / "data/easy_stage_01.tmx");
        fs::copy_file(stages / "on_the_line.tmx", root / "data/easy_stage_02.tmx");
        return root.string();
    }
    Json readJson(const std::string& name) { return readJsonFile(scratch.file(name)); }
    // The first node of the dump (depth first) whose text is `text`, or null.
    static const Json* findText(const Json& node, const std::string& text) {
        if (node.has("text") && node["text"].text == text) return &node;
        for (const Json& c : node["children"].items) {
            if (const Json* found = findText(c, text)) return found;
        }
        return nullptr;
    }
    std::vector<std::string> lines(const std::string& log, const std::string& containing) {
        std::vector<std::string> out;
        for (const Json& line : parseJsonLines(scratch.read("calls.txt"))) {
            if (line["log"].text == log && line["text"].text.find(containing) != std::string::npos) {
                out.push_back(line["text"].text);
            }
        }
        return out;
    }
};

TEST_F(PuzzleProgramTest, AStageClearedFromTheMenusLeadsToTheNextAndALostOneToItsRetry) {
    const std::string script =
        "frames 80\ntap-node 2/#1\nframes 40\n"  // STOMP PUZZLE
        "tap-node 3/#0\nframes 60\n"             // EASY
        "frames 125\ndump intro.json\n"          // the stage has slid in under its caption
        "tap 187 560\nframes 84\ndump banner.json\n"
        "frames 300\ndump cleared.json\n"
        "tap-node 20/2/#3/#0\nframes 90\n"       // Next Round
        "frames 300\nframes 150\ndump lost.json\n"
        "tap-node 20/2/#2/#0\nframes 60\ndump retry.json\n";  // Retry This Puzzle
    scratch.write("script.txt", script);
    const ProgramResult result =
        runPellomar({"--headless", "--assets", stageAssets(), "--data", scratch.file("data"), "--start", "select",
                     "--seed", "7", "--script", "script.txt", "--log-calls", "calls.txt"},
                    scratch.path());
    ASSERT_EQ(result.status, 0) << result.err;

    const Json intro = readJson("intro.json");
    EXPECT_EQ(intro["scene"]["class"].text, "PuzzleGameScene");
    EXPECT_NE(findText(intro["scene"], "Round: 1\nEasy as pie"), nullptr);
    EXPECT_NE(findText(readJson("banner.json")["scene"], "Round Clear Bonus"), nullptr);
    const Json cleared = readJson("cleared.json");
    EXPECT_NE(findText(cleared["scene"], "Score:510"), nullptr) << "10 for the group, 500 for the clear";
    EXPECT_NE(findText(cleared["scene"], "Next Round"), nullptr);

    const Json lost = readJson("lost.json");
    EXPECT_NE(findText(lost["scene"], "Easy\nRound: 2"), nullptr);
    EXPECT_NE(findText(lost["scene"], "Retry This Puzzle"), nullptr);
    EXPECT_EQ(lines("bridge", "submit score").size(), 2u);
    EXPECT_EQ(lines("bridge", "submit score").back(), "submit score CgkIu7PQ6pAfEAIQBA 510")
        << "the cleared stage's score carried into the next one";

    const Json retry = readJson("retry.json");
    EXPECT_EQ(retry["scene"]["class"].text, "PuzzleGameScene");
    EXPECT_NE(findText(retry["scene"], "Easy\nRound: 2"), nullptr) << "the same stage again";
    EXPECT_EQ(findText(retry["scene"], "Retry This Puzzle"), nullptr);
    std::vector<std::string> flow;
    for (const Json& line : parseJsonLines(scratch.read("calls.txt"))) {
        if (line["log"].text == "flow") flow.push_back(line["text"].text);
    }
    EXPECT_EQ(flow, (std::vector<std::string>{
                        "scene: SelectGameMode -> TitleLayer (fade 0.5 s)",
                        "scene: TitleLayer -> PuzzleGameScene (fade 0.5 s)",
                        "scene: EndingLayer -> PuzzleGameScene (fade 0.9 s)",
                        "scene: EndingLayer -> PuzzleGameScene (fade 0.5 s)",
                    }));
}

}  // namespace
}  // namespace hosttest
