// The game in the desktop program, end to end: build/bin/pellomar --headless with the game's own assets,
// driven by taps and drags as a player would, with its store kept between runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

// Plays the game in the desktop program and judges it by what a run leaves behind: its exit
// status, the scene and store dumps and the call log. A test composes a script, the fixture runs
// it in a scratch folder, and the helpers find nodes by tag in a dump or filter the call log. Runs
// within one test share a data folder, so a later run sees what an earlier one stored; they also
// reuse file names, so a dump is read before the run that replaces it. Box carries a slider's
// place from a dump to a drag.
struct Box {
    float minX = 0, maxX = 0, midY = 0;
};

class GameProgramTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the folder, and with it the game's
    // store, is shared by the runs of one test but not between tests.
    ScratchDir scratch;

    // Runs `script` headless on the game with the data folder every run of this test shares.
    ProgramResult run(const std::string& script, std::vector<std::string> extra = {}) {
        // The script goes by its bare name, which is also how the program's errors quote it:
        // EndGameNeedsAGameScene looks for "script.txt:2".
        scratch.write("script.txt", script);
        std::vector<std::string> args = {"--headless", "--data", scratch.file("data"), "--script", "script.txt",
                                         "--log-calls", "calls.txt"};
        // Without a --start among these extras the game begins at the splash, which the two long
        // menu tests rely on.
        args.insert(args.end(), extra.begin(), extra.end());
        return runPellomar(args, scratch.path());
    }
    Json readJson(const std::string& name) { return readJsonFile(scratch.file(name)); }
    std::vector<Json> callLog() { return parseJsonLines(scratch.read("calls.txt")); }
    std::vector<std::string> analytics() {
        // Keeps the event name, the first argument, in log order, so a test can compare the whole
        // sequence. Log lines of other kinds carry no "host" key, and the filter counts on a
        // missing key reading as empty text.
        std::vector<std::string> events;
        for (const Json& line : callLog()) {
            if (line["host"].text == "LogFireBaseEvent") events.push_back(line["args"][0].text);
        }
        return events;
    }
    // The "scene: A -> B (fade N s)" lines of the scene flow, in order.
    std::vector<std::string> sceneChanges() {
        std::vector<std::string> changes;
        for (const Json& line : callLog()) {
            if (line["log"].text == "flow") changes.push_back(line["text"].text);
        }
        return changes;
    }
    // The first child with `tag` at each step from the dump's scene; null when a step is missing.
    static const Json* byTags(const Json& dump, std::initializer_list<int> tags, float* scale = nullptr) {
        // The result points into `dump`, so the caller must keep the dump in a variable for as
        // long as it uses the node. The scale starts with the scene's own "sx".
        const Json* node = &dump["scene"];
        float s = static_cast<float>(node->operator[]("sx").number);
        for (int tag : tags) {
            const Json* next = nullptr;
            for (const Json& c : (*node)["children"].items) {
                // Tags need not be unique among siblings: the first in child order wins, and the
                // search does not go back to try a later one if the next step fails.
                if (c["tag"].number == tag) {
                    next = &c;
                    break;
                }
            }
            // On this way out `scale` is left as the caller set it.
            if (next == nullptr) return nullptr;
            node = next;
            // The product takes in the found node's own scale too, which worldBox needs to turn
            // the unscaled "w" into a width on the screen.
            s *= static_cast<float>((*node)["sx"].number);
        }
        if (scale) *scale = s;
        return node;
    }
    // A node's extent on the screen, in design points.
    static Box worldBox(const Json& dump, std::initializer_list<int> tags) {
        float scale = 1;
        const Json* node = byTags(dump, tags, &scale);
        // A missing node gives a box of zeros, so a caller has to check the width before aiming at
        // it.
        if (node == nullptr) return {};
        const float width = static_cast<float>((*node)["w"].number) * scale;
        // "wx" is where the anchor lies, and "ax" says how far along the width that is. With wx
        // 200, ax 0.5 and a scaled width of 100 the box runs from 150 to 250. "wy" is passed on as
        // the middle, which fits a node anchored at half its height.
        const float minX = static_cast<float>((*node)["wx"].number - (*node)["ax"].number * width);
        return {minX, minX + width, static_cast<float>((*node)["wy"].number)};
    }
    static std::string firstText(const Json& node) {
        // Depth first: a node's own text comes before its children's, and an empty text counts as
        // none. That lets a test name a button and get its caption, however deep the label sits.
        if (node.has("text") && !node["text"].text.empty()) return node["text"].text;
        for (const Json& c : node["children"].items) {
            if (std::string text = firstText(c); !text.empty()) return text;
        }
        return "";
    }
    // A drag along a slider from its right end to `fraction` of its length.
    static std::string dragSlider(const Box& bar, float fraction) {
        // For a bar from 100 to 300 and a fraction of 0.35 the target is 170: the finger goes down
        // at 299, moves to 235 and then 170, and lifts there.
        const float to = bar.minX + fraction * (bar.maxX - bar.minX);
        std::ostringstream out;
        // The press starts one point inside the right end so that it still lands on the bar. The
        // stop halfway makes this a drag in steps rather than a single jump.
        out << "down " << bar.maxX - 1 << ' ' << bar.midY << "\nmove " << (bar.maxX + to) / 2 << ' ' << bar.midY
            << "\nmove " << to << ' ' << bar.midY << "\nup " << to << ' ' << bar.midY << "\nframes 2\n";
        return out.str();
    }
};

// In a node path a plain number is a tag and #n an index among the children, so 3/#0 is the first
// child of the node tagged 3. The frames before and after give the screen and then the overlay
// time to settle.
constexpr const char* kOpenSettings = "frames 80\ntap-node 3/#0\nframes 30\n";
// kSettings is a tag among the scene's children, the other three are tags inside that overlay. The
// scripts spell the same path out as 8/2/#0, so a changed tag has to be changed there as well.
constexpr int kSettings = 8, kRow = 2, kMusicSlider = 3, kSoundSlider = 4;

TEST_F(GameProgramTest, SettingsChangedByTapsAndDragsSurviveARestart) {
    // Where the settings overlay of the mode selection screen puts its sliders.
    ASSERT_EQ(run(std::string(kOpenSettings) + "dump open.json\n", {"--start", "select"}).status, 0);
    // The first run is there to measure: the drags below are aimed at where the dump puts the
    // sliders, not at fixed coordinates.
    const Json open = readJson("open.json");
    const Box music = worldBox(open, {kSettings, kMusicSlider}), sound = worldBox(open, {kSettings, kSoundSlider});
    // Stops here if the slider was not found, since worldBox would then have returned a width of 0
    // and the drags would go to the wrong place.
    ASSERT_GT(music.maxX - music.minX, 50.f);

    // Sound and vibration off by taps, the music to 35 % and the effects to 60 % by drags.
    const ProgramResult first = run(std::string(kOpenSettings) + "tap-node 8/2/#0\ntap-node 8/2/#1\n" +
                                        dragSlider(music, 0.35f) + dragSlider(sound, 0.6f) + "quit\n",
                                    {"--start", "select"});
    ASSERT_EQ(first.status, 0) << first.err;

    // A new process on the same data folder.
    const ProgramResult second =
        run(std::string("store store.json\n") + kOpenSettings + "dump reopened.json\n", {"--start", "select"});
    ASSERT_EQ(second.status, 0) << second.err;
    // The second script dumps the store before it opens the settings, so this is what the first
    // process left behind.
    const Json store = readJson("store.json");
    EXPECT_FALSE(store["Pellomar BrisquetIsMusicInGame"].boolean);
    EXPECT_FALSE(store["Pellomar Brisquetshould_vibrator"].boolean);
    // The volumes are stored as fractions. Within 0.02 the drag may land a little off, so 0.33 to
    // 0.37 pass for 0.35, but what it lands on has to be a whole percent: 0.355 would fail.
    for (const auto& [key, wanted] : {std::pair{"music_volume", 0.35}, std::pair{"sound_volume", 0.6}}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.has(key));
        const double percent = store[key].number * 100;
        EXPECT_NEAR(percent, std::round(percent), 1e-6) << "a whole percent";
        EXPECT_NEAR(store[key].number, wanted, 0.02);
    }
    // The overlay opens on what was stored, and opening it stores nothing new.
    const Json reopened = readJson("reopened.json");
    const Json* row = byTags(reopened, {kSettings, kRow});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(firstText((*row)["children"][0]), "Sound Off");
    EXPECT_EQ(firstText((*row)["children"][1]), "Vibrate Off");
    // A third process is needed to see whether the second one changed the volumes after its own
    // store dump, while the overlay was open.
    ASSERT_EQ(run("store again.json\n", {"--start", "select"}).status, 0);
    const Json again = readJson("again.json");
    EXPECT_EQ(again["music_volume"].number, store["music_volume"].number);
    EXPECT_EQ(again["sound_volume"].number, store["sound_volume"].number);
}

TEST_F(GameProgramTest, StartOptionsOpenEachScreenDirectly) {
    struct Case {
        std::vector<std::string> args;
        const char* sceneClass;
        // The tag is looked up among the scene's direct children, and the text must match exactly,
        // line break included.
        int headingTag;
        const char* heading;
    } const cases[] = {
        {{"--start", "select"}, "SelectGameMode", 6, "GAME MODE"},
        {{"--start", "title", "--mode", "0"}, "TitleLayer", 7, "ENDLESS PUZZLE"},
        {{"--start", "title", "--mode", "1"}, "TitleLayer", 7, "STOMP PUZZLE"},
        {{"--start", "title", "--mode", "2"}, "TitleLayer", 7, "TIME TRIAL"},
        {{"--start", "title", "--mode", "3"}, "TitleLayer", 7, "FOSSIL CHALLENGE"},
        {{"--start", "game", "--mode", "0", "--difficulty", "2"}, "GameScene", 6, "Endless\nHard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const ProgramResult result = run("frames 2\ndump scene.json\n", c.args);
        // Each case writes the same scene.json. Stopping on a failed run keeps the dump of the
        // case before from being taken for this one's.
        ASSERT_EQ(result.status, 0) << result.err;
        const Json dump = readJson("scene.json");
        EXPECT_EQ(dump["scene"]["class"].text, c.sceneClass);
        const Json* heading = byTags(dump, {c.headingTag});
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ((*heading)["text"].text, c.heading);
    }
    // The fossil form: strategic, panic and the gallery.
    ASSERT_EQ(run("frames 2\ndump scene.json\n", {"--start", "title", "--mode", "3"}).status, 0);
    const Json fossil = readJson("scene.json");
    const Json* menu = byTags(fossil, {3});
    ASSERT_NE(menu, nullptr);
    // The count is asserted first because the third child is indexed right after.
    ASSERT_EQ((*menu)["children"].items.size(), 3u);
    EXPECT_EQ(firstText((*menu)["children"][2]), "GALLERY");
}

TEST_F(GameProgramTest, EndGameNeedsAGameScene) {
    const ProgramResult result = run("frames 2\nend-game lost 10\n", {"--start", "select"});
    EXPECT_EQ(result.status, 2);
    // The refused command stands on the script's second line, and the message has to say both
    // where it is and what it lacks.
    EXPECT_NE(result.err.find("script.txt:2"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("game scene"), std::string::npos) << result.err;
    EXPECT_EQ(run("end-game won 10\n", {"--start", "select"}).status, 2) << "cleared or lost only";
}

TEST_F(GameProgramTest, EndGameEndsTheGameAsItsBoardWould) {
    // The endless board loses: the music stops for good, the foot stamps with the long vibration, the shown
    // score is the one given, and the results come up over the stopped board.
    ASSERT_EQ(run("frames 60\ntap 187.5 600\nframes 60\nend-game lost 2970\nframes 300\ndump end.json\n",
                  {"--start", "game", "--mode", "0", "--difficulty", "0"})
                  .status,
              0);
    // Collects the sounds and the long vibration that come after the score was submitted, so that
    // what was heard during play cannot satisfy the checks below.
    std::vector<std::string> afterTheEnd;
    bool ended = false;
    for (const Json& line : callLog()) {
        // A host line has no "name", so its text ends in a blank: "vibrateLightLong ". An audio
        // line reads like "playEffect SE_Gameover.mp3". The lookups below match these strings
        // whole.
        const std::string what = line["host"].text + line["audio"].text + " " + line["name"].text;
        if (line["audio"].text == "playEffect" && line["name"].text == "SE_Shot.mp3") continue;
        if (line["host"].text == "submitLeaderBoard") ended = true;
        if (ended && (line.has("audio") || line["host"].text == "vibrateLightLong")) afterTheEnd.push_back(what);
    }
    const auto saw = [&](const std::string& what) {
        return std::find(afterTheEnd.begin(), afterTheEnd.end(), what) != afterTheEnd.end();
    };
    EXPECT_TRUE(saw("vibrateLightLong ")) << "no stamp";
    EXPECT_TRUE(saw("playEffect SE_Footfall.mp3"));
    EXPECT_TRUE(saw("playEffect SE_Gameover.mp3"));
    EXPECT_FALSE(saw("playBackgroundMusic BGM_Game.mp3"));
    // The last start or stop in the log decides: a stop followed by a new start leaves this false,
    // and so does a log without a stop.
    bool musicStopped = false;
    for (const Json& line : callLog()) {
        if (line["audio"].text == "stopBackgroundMusic") musicStopped = true;
        if (line["audio"].text == "playBackgroundMusic") musicStopped = false;
    }
    EXPECT_TRUE(musicStopped) << "the game music plays on through the results";
    const Json end = readJson("end.json");
    // In the endless game the results are the scene's child tagged 9, and the score label is the
    // one tagged 5.
    ASSERT_NE(byTags(end, {9}), nullptr);
    EXPECT_EQ(firstText(*byTags(end, {5})), "2970");

    // The time trial clears: its chime and stage-clear sounds, then the results with the given time kept.
    ASSERT_EQ(run("frames 60\nend-game cleared 95.7\nframes 300\nstore store.json\n",
                  {"--start", "game", "--mode", "2", "--difficulty", "0"})
                  .status,
              0);
    std::vector<std::string> effects;
    for (const Json& line : callLog()) {
        if (line["audio"].text == "playEffect") effects.push_back(line["name"].text);
    }
    EXPECT_NE(std::find(effects.begin(), effects.end(), "SE_Chime.mp3"), effects.end());
    EXPECT_NE(std::find(effects.begin(), effects.end(), "SE_StageClear.mp3"), effects.end());
    // The time given was 95.7 and 95 is stored: the fraction is dropped, not rounded up. The run
    // was started with mode 2 and difficulty 0, the two numbers in the key.
    EXPECT_EQ(readJson("store.json")["best_score_2_0"].number, 95);
}

TEST_F(GameProgramTest, TheWholeFlowByTapsFromTheSplashToAGameAndBack) {
    // Taps that change the scene are followed by enough frames for the fade to end: 0.5 s is 30
    // frames at 60 a second, and the script waits 40. A tap sent too early would not find its
    // node.
    std::ostringstream script;
    script << "frames 200\ndump 1.json\n"           // the splash moves on by itself
           << "tap-node 2/#0\nframes 40\n"          // Endless
           << "tap-node 3/#0\nframes 60\n"          // Easy
           << "tap 60 450\nframes 40\n"             // the first shot starts the game
           << "tap-node 4/#0\nframes 20\n"          // pause
           << "tap-node 10/2/#0\n"                  // sound off
           << "tap-node 10/1/#2\nframes 30\n"       // resume
           << "dump 2.json\n";
    // Spreads the shots over x 40 to 339: the first goes to 93, the fifth to 305, the sixth wraps
    // round to 58. As 53 and 300 share no factor, the 90 places are all different.
    for (int i = 1; i <= 90; ++i) script << "tap " << (i * 53) % 300 + 40 << " 450\nframes 40\n";  // lose
    script << "frames 3600\ndump 3.json\n"   // the wall comes down onto the rope
           << "tap-node 9/2/#2/#0\nframes 40\n"     // Retry This Puzzle
           << "end-game lost 120\nframes 300\n"
           << "tap-node 9/2/#1/#1\nframes 30\n"     // Select
           << "dump 4.json\n"
           << "tap-node 4/#0\nframes 40\ndump 5.json\nstore store.json\n";  // back
    const ProgramResult result = run(script.str());
    ASSERT_EQ(result.status, 0) << result.err;

    // One class for each numbered dump. The third is still GameScene because the results are laid
    // over the game and are not a scene of their own.
    const char* classes[] = {"SelectGameMode", "GameScene", "GameScene", "TitleLayer", "SelectGameMode"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(readJson(std::to_string(i + 1) + ".json")["scene"]["class"].text, classes[i]) << i + 1;
    }
    const Json lost = readJson("3.json");
    EXPECT_NE(byTags(lost, {9}), nullptr) << "the results over the lost game";
    // The name on the left can be that of a layer: leaving the results is logged as EndingLayer
    // although the scene in dump 3 is a GameScene. The pause adds no line here, as it changes no
    // scene.
    EXPECT_EQ(sceneChanges(), (std::vector<std::string>{
                                  "scene: SplashScene -> SelectGameMode (fade 0.3 s)",
                                  "scene: SelectGameMode -> TitleLayer (fade 0.5 s)",
                                  "scene: TitleLayer -> GameScene (fade 0.5 s)",
                                  "scene: EndingLayer -> GameScene (fade 0.5 s)",
                                  "scene: EndingLayer -> TitleLayer (fade 0.3 s)",
                                  "scene: TitleLayer -> SelectGameMode (fade 0.5 s)",
                              }));
    // Compared as a whole, so an extra, missing or reordered event fails, and the names have to
    // match letter for letter. Ending_StageFailed comes twice, once for the game lost by play and
    // once for the one ended by the script.
    EXPECT_EQ(analytics(), (std::vector<std::string>{
                               "SelectGameMode_Enter", "SelectGameMode_EndlessTouched", "EnterTitle", "TitleScen_Easy",
                               "Setting_OnEnter", "Settings_resumeTouched", "Ending_StageFailed", "Ending_Enter",
                               "Ads_Ending_Call_Show", "Ads_Ending_Failed", "Ending_RetryTouched",
                               "Ending_StageFailed", "Ending_Enter", "Ending_BackToSelect", "Ads_Title_Call_Show",
                               "Ads_Ending_Failed", "EnterTitle", "SelectGameMode_Enter"}));
    const Json store = readJson("store.json");
    EXPECT_FALSE(store["Pellomar BrisquetIsMusicInGame"].boolean);
    // The game lost by shooting and the retry ended with end-game both count.
    EXPECT_EQ(store["game_end_timed"].number, 2);
    EXPECT_GT(store["Pellomar Brisquetbest_score_0"].number, 0) << "the played game's score is the best";
    // With the sound switched off in the pause, nothing started the music again.
    int musicStartsAfterPause = 0;
    // Stays set from the first pause to the end of the log, so the resumed game, the results, the
    // retry and the way back through the menus are covered too.
    bool paused = false;
    for (const Json& line : callLog()) {
        if (line["host"].text == "LogFireBaseEvent" && line["args"][0].text == "Setting_OnEnter") paused = true;
        if (paused && line["audio"].text == "playBackgroundMusic") ++musicStartsAfterPause;
    }
    EXPECT_EQ(musicStartsAfterPause, 0);
}

TEST_F(GameProgramTest, TheFossilChallengeFromTheMenusWonLostAndItsGalleryBrowsedAndCleared) {
    // Wins stage 1, goes on to stage 2 and loses it, then returns to the title and clears the
    // strategic collection. The order matters: the win moves the stored stage on, which gives the
    // later clearing something to reset.
    std::ostringstream script;
    script << "frames 200\n"
           << "tap-node 2/#2\nframes 40\n"              // Fossil Challenge
           << "tap-node 3/#0\nframes 40\n"              // Strategic: stage 1
           << "frames 130\nend-game cleared 300\n"       // the anchor is cut loose and falls
           << "frames 420\ndump 1.json\n"               // the gallery reveals fragment 1
           << "tap-node 20/#6/#1\nframes 40\n"          // continue
           << "frames 10\ndump 2.json\n"                // stage 2
           << "frames 130\nend-game lost 100\nframes 300\n"
           << "dump 3.json\n"                            // the results of the lost stage
           << "tap-node 20/2/#1/#1\nframes 30\n"        // Select: the fossil title
           << "tap-node 3/#2\nframes 30\n"              // Gallery
           << "dump 4.json\n"
           << "tap-node 9/4/#2\nframes 10\n"            // clear data (strategic)
           << "tap-node 9/3/#1\nframes 10\n"            // the panic collection
           << "dump 5.json\nstore store.json\n";
    const ProgramResult result = run(script.str());
    ASSERT_EQ(result.status, 0) << result.err;

    const Json won = readJson("1.json");
    EXPECT_EQ(won["scene"]["class"].text, "FossilGameScene");
    // Tag 20 holds whatever lies over the fossil game: the collection after a win here, the
    // EndingLayer after the loss in dump 3. Opened from the title, the collection has tag 9
    // instead.
    const Json* gallery = byTags(won, {20});
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ((*gallery)["class"].text, "FossilCollections");
    const Json next = readJson("2.json");
    ASSERT_NE(byTags(next, {5}), nullptr);
    EXPECT_EQ(firstText(*byTags(next, {5})), "STRATEGIC\nRound: 2");
    const Json lost = readJson("3.json");
    ASSERT_NE(byTags(lost, {20}), nullptr);
    EXPECT_EQ((*byTags(lost, {20}))["class"].text, "EndingLayer");
    const Json title = readJson("4.json");
    ASSERT_NE(byTags(title, {9}), nullptr);
    EXPECT_EQ((*byTags(title, {9}))["class"].text, "FossilCollections");
    // Opening the gallery from the title leaves no line, since it is laid over the title scene.
    EXPECT_EQ(sceneChanges(), (std::vector<std::string>{
                                  "scene: SplashScene -> SelectGameMode (fade 0.3 s)",
                                  "scene: SelectGameMode -> FossilTitle (fade 0.5 s)",
                                  "scene: TitleLayer -> FossilGameScene (fade 0.5 s)",
                                  "scene: FossilCollections -> FossilGameScene (fade 0.5 s)",
                                  "scene: EndingLayer -> FossilTitle (fade 0.3 s)",
                              }));
    // Stage 1 won on strategic and then cleared again; panic untouched.
    const Json store = readJson("store.json");
    // Dump 2 showed round 2 after the win, so a 1 here comes from clearing the data. The missing
    // second key shows that looking at the panic collection stores nothing.
    EXPECT_EQ(store["fossil_stage_0"].number, 1);
    EXPECT_FALSE(store.has("fossil_stage_1"));
    const std::vector<std::string> events = analytics();
    // These are checked for presence alone, in no order, unlike the full sequence in the flow test
    // above.
    for (const char* event : {"Fossil_Clear", "FossilCollections_ContinueTouched", "Fossil_GameOver",
                              "FossilCollections_ClearData"}) {
        EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;
    }
}

}  // namespace
}  // namespace hosttest
