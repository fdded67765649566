// The desktop program starting the game the way a phone does, with the repository's assets: the splash loads
// the sheets and the common sounds, and 1.9 s after the last sheet it fades to the mode selection screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kWaitFrames = 19 * kFramesPerSecond / 10;  // 1.9 s after the third sheet

class GameStartProgramTest : public ::testing::Test {
protected:
    ScratchDir scratch;

    // Every line of the call log of a headless run of `frames` frames from the splash.
    std::vector<Json> runFromTheSplash(int frames, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--log-calls", "-",
                                         "--data",     scratch.file("data")};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramResult run = runPellomar(args, scratch.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return parseJsonLines(run.out);
    }

    static std::vector<const Json*> logLines(const std::vector<Json>& lines, const std::string& tag) {
        std::vector<const Json*> found;
        for (const Json& line : lines) {
            if (line["log"].text == tag) found.push_back(&line);
        }
        return found;
    }
};

TEST_F(GameStartProgramTest, SplashPreloadsThenFadesToTheModeSelectionScreen) {
    const std::vector<Json> lines = runFromTheSplash(200);
    ASSERT_FALSE(lines.empty());

    // The native entry point names itself on the "main" log.
    const std::vector<const Json*> main = logLines(lines, "main");
    EXPECT_TRUE(std::any_of(main.begin(), main.end(),
                            [](const Json* l) { return (*l)["text"].text == "pellomar_app_init"; }));

    // The four common effects in their order, then the title music, before the first frame is over.
    std::vector<std::string> preloads;
    for (const Json& line : lines) {
        const std::string op = line["audio"].text;
        if (op != "preloadEffect" && op != "preloadBackgroundMusic") continue;
        EXPECT_EQ(line["frame"].number, 0) << op << " " << line["name"].text;
        preloads.push_back(op + " " + line["name"].text);
    }
    EXPECT_EQ(preloads, (std::vector<std::string>{"preloadEffect SE_BreakEgg.mp3", "preloadEffect SE_Button_1.mp3",
                                                  "preloadEffect SE_Explosion.mp3", "preloadEffect SE_Shot.mp3",
                                                  "preloadBackgroundMusic BGM_Title.mp3"}));

    // The three sheets come in, in any order, counted one to three; then the wait starts.
    const std::vector<const Json*> splash = logLines(lines, "splash");
    ASSERT_EQ(splash.size(), 4u);
    std::set<std::string> sheets;
    for (int i = 0; i < 3; ++i) {
        const std::string text = (*splash[i])["text"].text;
        const std::string count = " in (" + std::to_string(i + 1) + " of 3)";
        ASSERT_GE(text.size(), count.size()) << text;
        EXPECT_EQ(text.substr(text.size() - count.size()), count) << text;
        EXPECT_EQ(text.rfind("sheet ", 0), 0u) << text;
        sheets.insert(text.substr(6, text.size() - 6 - count.size()));
    }
    EXPECT_EQ(sheets, (std::set<std::string>{"main_game.png", "main_game1.png", "main_game2.png"}));
    EXPECT_EQ((*splash[3])["text"].text, "all sheets in; the mode selection screen follows in 1.9 s");
    const double sheetsInFrame = (*splash[3])["frame"].number;

    // One change of scene, exactly 1.9 s later, fading for 0.3 s.
    const std::vector<const Json*> flow = logLines(lines, "flow");
    ASSERT_EQ(flow.size(), 1u);
    EXPECT_EQ((*flow[0])["text"].text, "scene: SplashScene -> SelectGameMode (fade 0.3 s)");
    EXPECT_EQ((*flow[0])["frame"].number, sheetsInFrame + kWaitFrames);

    // The mode selection screen's analytics go through the desktop host, named with their text.
    const auto event = std::find_if(lines.begin(), lines.end(),
                                    [](const Json& l) { return l["host"].text == "LogFireBaseEvent"; });
    ASSERT_NE(event, lines.end());
    EXPECT_GE((*event)["frame"].number, (*flow[0])["frame"].number);
    ASSERT_EQ((*event)["args"].items.size(), 1u);
    EXPECT_EQ((*event)["args"][0].kind, Json::Kind::String);
    EXPECT_FALSE((*event)["args"][0].text.empty());
}

TEST_F(GameStartProgramTest, NoChangeOfSceneBeforeTheWaitIsOver) {
    const std::vector<Json> lines = runFromTheSplash(kWaitFrames);
    EXPECT_EQ(logLines(lines, "splash").size(), 4u);
    EXPECT_TRUE(logLines(lines, "flow").empty());
}

// Without a single picture, font or sound the game still runs: menus, a board and its shots, each missing file
// said once however often it is asked for.
TEST_F(GameStartProgramTest, MissingAssetsAreEachSaidOnceAndTheGameGoesOn) {
    std::filesystem::create_directories(scratch.file("no-assets"));
    scratch.write("shots.txt", "frames 60\ntap 187 300\nframes 120\ntap 100 300\nframes 420\n");
    for (const char* mode : {"0", "2"}) {
        SCOPED_TRACE(std::string("mode ") + mode);
        const ProgramResult run =
            runPellomar({"--headless", "--assets", scratch.file("no-assets"), "--data", scratch.file("data"), "--start",
                         "game", "--mode", mode, "--script", "shots.txt", "--log-calls", "-"},
                        scratch.path());
        EXPECT_EQ(run.status, 0) << run.err;
        std::multiset<std::string> said;
        for (const Json& json : parseJsonLines(run.out)) {
            if (!json["log"].text.empty()) said.insert(json["log"].text + ": " + json["text"].text);
        }
        EXPECT_GT(said.count("engine: missing or unreadable image: main_game.png"), 0u);
        for (const std::string& line : said) EXPECT_EQ(said.count(line), 1u) << line;
    }
}

}  // namespace
}  // namespace hosttest
