// A whole endless game played with the keys alone in the desktop program, then its result in the high-score
// table that the results' "Ranking" opens, dated, and the table closed by the back key.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

// Every label text under `node`, in dump order.
void collectTexts(const Json& node, std::vector<std::string>& out) {
    if (node.has("text")) out.push_back(node["text"].text);
    for (const Json& child : node["children"].items) collectTexts(child, out);
}

const Json* childOfClass(const Json& node, const std::string& className) {
    for (const Json& child : node["children"].items) {
        if (child["class"].text == className) return &child;
    }
    return nullptr;
}

TEST(KeyboardGameProgramTest, AWholeGameWithKeysOnlyThenItsResultInTheTable) {
    ScratchDir scratch;
    std::ostringstream script;
    script << "frames 30\n";
    // Forty shots, each aimed by holding Left or Right for a while, shot by Space or Up.
    for (int i = 0; i < 40; ++i) {
        const char* turn = i % 2 == 0 ? "left" : "right";
        script << "key-down " << turn << "\nframes " << (i * 7) % 23 + 1 << "\nkey-up " << turn << "\n"
               << "key " << (i % 3 != 0 ? "space" : "up") << "\nframes 40\n";
    }
    script << "frames 3000\n"
              "dump results.json\n"
              "tap-node 9/2/#1/#2\n"  // the results' "Ranking"
              "frames 30\n"
              "dump table.json\n"
              "key escape\n"
              "frames 20\n"
              "dump closed.json\n";
    scratch.write("script.txt", script.str());
    const ProgramResult run = runPellomar({"--headless", "--start", "game", "--mode", "0", "--difficulty", "0",
                                           "--seed", "7", "--data", scratch.file("data"), "--script", "script.txt",
                                           "--log-calls", "calls.txt"},
                                          scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;

    int shots = 0;
    bool ended = false;
    for (const Json& line : parseJsonLines(scratch.read("calls.txt"))) {
        if (line["audio"].text == "playEffect" && line["name"].text == "SE_Shot.mp3") ++shots;
        if (line["host"].text == "LogFireBaseEvent" && line["args"][0].text == "Ending_Enter") ended = true;
    }
    EXPECT_GE(shots, 20);
    ASSERT_TRUE(ended) << "the game did not end";

    // The one result of this game, as the leaderboard file keeps it: the score and the date it was played.
    std::ifstream file(scratch.file("data/leaderboards/CgkIu7PQ6pAfEAIQAQ.txt"));
    long long score = -1;
    std::string date;
    file >> score >> date;
    ASSERT_GT(score, 0);
    EXPECT_EQ(date.substr(0, 11), "2026-01-01T");

    const Json table = readJsonFile(scratch.file("table.json"));
    const Json* shown = childOfClass(table["scene"], "HighScoreTable");
    ASSERT_NE(shown, nullptr);
    std::vector<std::string> texts;
    collectTexts(*shown, texts);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "ENDLESS PUZZLE\nEASY");
    EXPECT_EQ(texts[1], "1.");
    EXPECT_EQ(texts[2], std::to_string(score));
    EXPECT_EQ(texts[3], date.substr(0, 10) + " " + date.substr(11, 5));

    const Json closed = readJsonFile(scratch.file("closed.json"));
    EXPECT_EQ(childOfClass(closed["scene"], "HighScoreTable"), nullptr);
    EXPECT_NE(childOfClass(closed["scene"], "EndingLayer"), nullptr);  // the results stay
}

}  // namespace
}  // namespace hosttest
