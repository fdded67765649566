// The desktop program end to end: build/bin/pellomar --headless driven by scripts.

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "host/JsonReader.h"
#include "host/Offscreen.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

// Exercises the desktop program from outside, mostly on its demo scene: the script language,
// command line, screenshots, dumps, call log and store. A test writes a script to its scratch
// folder, lets the program run it, and reads back files or standard output. runScript covers the
// usual headless demo run; tests that need a window, another data folder or standard input build
// their own arguments. The checks lean on the demo's fixed tags: 10 is the red square, 13 the
// turning one, 21 the tap counter, 22 the roll, 30 the menu with button 31, and 40 the hidden
// square.
class HostProgramTest : public ::testing::Test {
protected:
    // Has to stay declared before `assets`: members are initialised in the order of their
    // declaration, and the asset folder is made from this one.
    ScratchDir scratch;
    std::string assets = demoAssetRoot(scratch);

    // Runs `script` headless with the demo's assets and a data folder of its own; extra options after.
    ProgramResult runScript(const std::string& script, std::vector<std::string> extra = {}) {
        // Runs of one test overwrite this script but keep the same data folder, so a store written
        // by one run is there for the next.
        scratch.write("script.txt", script);
        std::vector<std::string> args = {"--headless", "--demo", "--assets", assets, "--data", scratch.file("data"),
                                         "--script", "script.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runPellomar(args, scratch.path());
    }
    Json readJson(const std::string& name) { return readJsonFile(scratch.file(name)); }
    // The scene node with this tag among the scene's children.
    static const Json* child(const Json& node, int tag) {
        // Looks at direct children and does not descend. The result points into `node`, so the
        // parsed dump must outlive it; null means no child has the tag.
        for (const Json& c : node["children"].items) {
            if (c["tag"].number == tag) return &c;
        }
        return nullptr;
    }
    std::vector<Json> callLog(const std::string& name) { return parseJsonLines(scratch.read(name)); }
};

// Rows are packed without padding, four bytes to a pixel, with y counted from the top. A picture
// that could not be loaded stays 0 × 0.
struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Rgb at(int x, int y) const {
        // In a picture 750 wide, x 10 and y 2 start at byte (2 × 750 + 10) × 4 = 6040. There is no
        // bounds check, so the size has to be verified before this is called. The alpha byte is
        // left out.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

PngPixels loadPng(const std::string& path) {
    PngPixels png;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // The empty picture makes the size check in expectDemoPicture fail, so a missing screenshot
    // shows up as a test failure there.
    if (!loaded) return png;
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on either byte order,
    // whatever pixel format the file was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    png.width = rgba->w;
    png.height = rgba->h;
    png.rgba.resize(static_cast<size_t>(png.width) * png.height * 4);
    for (int y = 0; y < png.height; ++y) {
        // A surface's pitch can be larger than width × 4, so the rows are copied one at a time.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + png.width * 4, png.rgba.begin() + static_cast<long>(y) * png.width * 4);
    }
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return png;
}

// The demo's fixed pictures in a screenshot of `width` × `height`.
void expectDemoPicture(const PngPixels& png, int width, int height) {
    // A failed ASSERT leaves this function at once, before a sample could read outside a picture
    // of the wrong size. It does not end the calling test.
    ASSERT_EQ(png.width, width);
    ASSERT_EQ(png.height, height);
    // Fixed width: 375 design points across, y from the bottom.
    const float scale = static_cast<float>(width) / 375.f;
    // Turns design points into pixels and flips y. At 750 × 1334 the scale is 2, so (80, 500)
    // becomes pixel (160, 334); at 1080 × 2340 it is 2.88 and the same point becomes (230, 900).
    auto at = [&](float x, float y) {
        return png.at(static_cast<int>(x * scale), static_cast<int>(static_cast<float>(height) - y * scale));
    };
    EXPECT_EQ(at(5, 5), (Rgb{28, 44, 70}));             // background
    EXPECT_EQ(at(80, 500), (Rgb{220, 40, 40}));         // red square
    EXPECT_EQ(at(187.5f, 500), (Rgb{40, 200, 60}));     // green
    EXPECT_EQ(at(295, 500), (Rgb{50, 90, 230}));        // blue
    EXPECT_EQ(at(187.5f, 150), (Rgb{240, 170, 40}));    // the button
    // The usual luma weights 0.299, 0.587 and 0.114 turn 220, 40, 40 into 93.8, hence 94. This one
    // goes through near() and is not compared exactly like the plain colours.
    EXPECT_TRUE(near(at(80, 360), {94, 94, 94})) << at(80, 360);  // the red square drawn grey
    // The hidden square has its place here, so the background colour shows that it was skipped.
    EXPECT_EQ(at(295, 360), (Rgb{28, 44, 70}));         // the hidden square is not drawn
    EXPECT_EQ(at(115, 500), (Rgb{28, 44, 70}));         // just right of the red square
}

TEST_F(HostProgramTest, HeadlessScreenshotShowsTheDemoAtEveryScreenSize) {
    struct Screen {
        const char* option;  // empty: the headless default
        int width, height;
    };
    // The width is fixed at 375 points, so the scales are 2, 2.88 and 1.2, and a taller screen
    // shows more height (667, 812.5 and about 666.7 points) instead of stretching. That is why one
    // set of sample points serves the three sizes.
    const Screen screens[] = {{"", 750, 1334}, {"1080x2340", 1080, 2340}, {"450x800", 450, 800}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.width);
        std::vector<std::string> extra;
        if (*screen.option) extra = {"--screen", screen.option};
        const ProgramResult run = runScript("frames 2\nscreenshot shot.png\n", extra);
        ASSERT_EQ(run.status, 0) << run.err;
        expectDemoPicture(loadPng(scratch.file("shot.png")), screen.width, screen.height);
    }
}

TEST_F(HostProgramTest, WindowedRunDrawsTheSamePicture) {
    // A real window on SDL's dummy video driver (no display needed), drawn by SDL_RenderGeometry.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Both variables stay set for the rest of this test process, not just for this run.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    scratch.write("script.txt", "frames 3\nscreenshot shot.png\nquit\n");
    const ProgramResult run = runPellomar({"--demo", "--assets", assets, "--data", scratch.file("data"), "--script", "script.txt"},
                                          scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // No --screen is given, so this is also the check of the windowed default size, which differs
    // from the headless 750 × 1334.
    expectDemoPicture(loadPng(scratch.file("shot.png")), 450, 800);
}

TEST_F(HostProgramTest, ScriptErrorsNameTheLineAndExitWithStatusTwo) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    // Covers mistakes in the wording of a command as well as ones that show up when it runs, such
    // as a node that is not there, a hidden node or a file that cannot be written. Both kinds end
    // in the same form of message and the same status.
    const Case cases[] = {
        {"# comment\n\nfly 1 2\n", 3, "unknown command"},
        {"frames\n", 1, "frames"},
        {"frames 2\nframes -1\n", 2, "whole number"},
        {"frames 1.5\n", 1, "whole number"},
        {"tap 10\n", 1, "X Y"},
        {"down 1 2 3\n", 1, "X Y"},
        {"move x 2\n", 1, "X Y"},
        {"quit now\n", 1, "no arguments"},
        {"tap-node 30/button\n", 1, "bad step"},
        {"tap-node 30/#x\n", 1, "bad step"},
        {"tap-node # a comment takes the whole rest\n", 1, "node path"},
        {"screenshot\n", 1, "file"},
        {"frames 1\n  # indented comment\ntap-node 99\n", 3, "no node at '99'"},
        {"frames 1\ntap-node 30/#5\n", 2, "no node at '30/#5'"},
        {"frames 1\ntap-node 40\n", 2, "hidden"},
        {"frames 1\nscreenshot no-such-folder/x.png\n", 2, "screenshot"},
        {"frames 1\ndump no-such-folder/x.json\n", 2, "dump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramResult run = runScript(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("script.txt:" + std::to_string(c.line) + ":"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(HostProgramTest, AScriptWithASyntaxErrorRunsNothing) {
    const ProgramResult run = runScript("frames 1\nscreenshot first.png\nframes x\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("first.png")));
}

TEST_F(HostProgramTest, DumpDescribesEveryNodeOfTheRunningScene) {
    const ProgramResult run = runScript("frames 3\ndump scene.json\n", {"--screen", "1080x2340"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json dump = readJson("scene.json");
    EXPECT_EQ(dump.keys(), (std::vector<std::string>{"frame", "visible", "scene"}));
    EXPECT_EQ(dump["frame"].number, 3);
    ASSERT_EQ(dump["visible"].items.size(), 2u);
    EXPECT_EQ(dump["visible"][0].number, 375);
    // 2340 pixels at a scale of 1080 / 375 = 2.88 are 812.5 points.
    EXPECT_EQ(dump["visible"][1].number, 812.5);

    const std::vector<std::string> fields = {"class", "tag", "z", "x", "y", "wx", "wy", "w", "h", "ax", "ay", "sx",
                                             "sy", "rot", "visible", "opacity", "color", "actions", "paused"};
    int nodes = 0;
    // A std::function because the check calls itself for the children. An ASSERT inside it leaves
    // the current call alone, and the walk goes on with the next sibling.
    std::function<void(const Json&)> check = [&](const Json& node) {
        ++nodes;
        for (const std::string& field : fields) EXPECT_TRUE(node.has(field)) << field << " missing";
        EXPECT_EQ(node["class"].kind, Json::Kind::String);
        EXPECT_EQ(node["visible"].kind, Json::Kind::Bool);
        EXPECT_EQ(node["paused"].kind, Json::Kind::Bool);
        EXPECT_EQ(node["color"].items.size(), 3u);
        for (const char* number : {"tag", "z", "x", "y", "wx", "wy", "w", "h", "sx", "rot", "opacity", "actions"}) {
            EXPECT_EQ(node[number].kind, Json::Kind::Number) << number;
        }
        const std::string cls = node["class"].text;
        // Comparing the two truth values checks both directions: a Sprite must have the field and
        // a node of another class must not. The button's MenuItemSprite therefore has neither
        // "frame" nor "text".
        EXPECT_EQ(node.has("frame"), cls == "Sprite") << cls;
        EXPECT_EQ(node.has("text"), cls == "Label") << cls;
        ASSERT_EQ(node["children"].kind, Json::Kind::Array);
        for (const Json& c : node["children"].items) check(c);
    };
    const Json& scene = dump["scene"];
    check(scene);
    EXPECT_GT(nodes, 12);
    EXPECT_EQ(scene["class"].text, "Scene");

    // Child order: z first (background 0, squares and sheet sprites 1, labels 2, menus 3), then arrival.
    std::vector<int> tags;
    for (const Json& c : scene["children"].items) tags.push_back(static_cast<int>(c["tag"].number));
    // The menu, tag 30, is at index 14 here. The path #14/#0 in the tap test below depends on
    // that, so a node added to the demo before it shifts that path.
    EXPECT_EQ(tags, (std::vector<int>{1, 10, 11, 12, 13, 14, 40, 50, 51, 52, 53, 20, 21, 22, 30, 32}));
    // Sprites from the frame list name their frame; the animated one has moved on from its first.
    EXPECT_EQ((*child(scene, 50))["frame"].text, "ball_red.png");
    EXPECT_EQ((*child(scene, 52))["frame"].text, "ball_blue.png");
    // Only the start of the name is compared, as the number of the frame depends on how far the
    // animation has run.
    EXPECT_EQ((*child(scene, 53))["frame"].text.rfind("Whirley_", 0), 0u);
    // The red square is a Sprite too, but not one from the frame list: the field is there and
    // empty.
    EXPECT_EQ((*child(scene, 10))["frame"].text, "");

    const Json* red = child(scene, 10);
    ASSERT_NE(red, nullptr);
    const Json& color = (*red)["color"];
    EXPECT_EQ((std::vector<double>{color[0].number, color[1].number, color[2].number}),
              (std::vector<double>{220, 40, 40}));
    const Json* title = child(scene, 20);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"].text, "Pellomar Brisquet");
    EXPECT_EQ((*child(scene, 13))["actions"].number, 1);  // the turning square
    EXPECT_FALSE((*child(scene, 40))["visible"].boolean);
    // The button sits at the menu's origin: its world anchor is the menu's position.
    const Json* menu = child(scene, 30);
    ASSERT_NE(menu, nullptr);
    const Json& button = (*menu)["children"][0];
    EXPECT_EQ(button["tag"].number, 31);
    EXPECT_EQ(button["class"].text, "MenuItemSprite");
    EXPECT_EQ(button["wx"].number, 187.5);
    EXPECT_EQ(button["wy"].number, 150);
}

TEST_F(HostProgramTest, TapNodeFollowsTagsAndIndexesToTheNodeItTaps) {
    // Three paths lead to the same button and the last tap hits nothing, so the sound, the label
    // and the store must all say 3. The script also relies on a # followed by a blank opening a
    // comment, while #14 is an index.
    const ProgramResult run = runScript(
        "frames 1\n"
        "tap-node 30/31      # by tags\n"
        "tap-node 30/#0      # the menu's first child\n"
        "tap-node #14/#0     # the scene's fifteenth child is the menu\n"
        "tap 20 20           # nothing there\n"
        "dump scene.json\n"
        "store store.json\n",
        {"--log-calls", "calls.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    int plays = 0;
    for (const Json& line : callLog("calls.txt")) {
        if (line["audio"].text == "playEffect") {
            ++plays;
            EXPECT_EQ(line["name"].text, "SE_Button.mp3");
        }
    }
    EXPECT_EQ(plays, 3);
    EXPECT_EQ((*child(readJson("scene.json")["scene"], 21))["text"].text, "taps: 3");
    EXPECT_EQ(readJson("store.json")["demo taps"].number, 3);
}

TEST_F(HostProgramTest, CallLogHasOneLineForEveryCallOut) {
    // The frame numbers checked below follow from this script: two frames pass before the link is
    // opened at 2, one more before the vibration at 3, and the tap's own first frame brings the
    // sound to 4.
    const ProgramResult run = runScript(
        "frames 2\nevent demo_open_site\nframes 1\nevent demo_vibrate\ntap-node 30/31\n", {"--log-calls", "calls.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> lines = callLog("calls.txt");
    // Gives the first line that has the key, as a pointer into `lines`; the kind of a line is told
    // by which key it carries.
    auto find = [&](const char* key) -> const Json* {
        for (const Json& line : lines) {
            if (line.has(key)) return &line;
        }
        return nullptr;
    };
    const Json* logLine = find("log");
    ASSERT_NE(logLine, nullptr);
    // keys() is compared in order, so the order of the fields within a line is checked as well.
    EXPECT_EQ(logLine->keys(), (std::vector<std::string>{"frame", "log", "text"}));
    EXPECT_EQ((*logLine)["log"].text, "main");
    EXPECT_EQ((*logLine)["frame"].number, 0);

    const Json* url = find("url");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->keys(), (std::vector<std::string>{"frame", "url"}));
    EXPECT_EQ((*url)["url"].text, "https://example.com/pellomar");
    EXPECT_EQ((*url)["frame"].number, 2);

    const Json* host = find("host");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->keys(), (std::vector<std::string>{"frame", "host", "args"}));
    EXPECT_EQ((*host)["host"].text, "vibrate");
    ASSERT_EQ((*host)["args"].items.size(), 1u);
    EXPECT_EQ((*host)["args"][0].number, 50);
    EXPECT_EQ((*host)["frame"].number, 3);

    const Json* audio = find("audio");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->keys(), (std::vector<std::string>{"frame", "audio", "name"}));
    EXPECT_EQ((*audio)["frame"].number, 4);  // the tap's down frame delivers, the up frame activates
}

// The store lives in the --data folder: what one run wrote (without a flush) the next run reads; another
// folder starts empty; an unreadable store is moved aside with one log line and the run starts from defaults.
TEST_F(HostProgramTest, TheStoreLivesInTheDataFolderAndOutlivesTheProgram) {
    // Takes the data folder as a parameter, which runScript fixes, so that one test can go back to
    // a folder, start a fresh one and prepare a broken one.
    auto run = [&](const std::string& data, const std::string& script) {
        scratch.write("script.txt", script);
        return runPellomar({"--headless", "--demo", "--assets", assets, "--data", scratch.file(data), "--script",
                            "script.txt", "--log-calls", "calls.txt"},
                           scratch.path());
    };
    ProgramResult result = run("kept", "frames 1\ntap-node 30/31\ntap-node 30/31\nquit\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(scratch.file("kept/store.sqlite")));

    // The label and the store come from a new process here, so the two taps can have reached it
    // through the folder alone.
    result = run("kept", "frames 1\nstore store.json\ndump scene.json\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readJson("store.json")["demo taps"].number, 2);

    result = run("other", "frames 1\nstore store.json\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readJson("store.json").keys(), std::vector<std::string>{});

    std::filesystem::create_directories(scratch.file("broken"));
    // 4096 bytes of x are no database, as an SQLite file starts with a fixed header. The size is
    // used again below to recognise the file after it was moved.
    scratch.write("broken/store.sqlite", std::string(4096, 'x'));
    result = run("broken", "frames 1\ntap-node 30/31\nstore store.json\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readJson("store.json")["demo taps"].number, 1);  // from defaults
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.file("broken"))) {
        // Matches the start of the name, since what follows the dash is not fixed here. A new
        // store.sqlite next to it does not count.
        if (entry.path().filename().string().rfind("store.sqlite.corrupt-", 0) == 0) {
            ++movedAside;
            EXPECT_EQ(std::filesystem::file_size(entry.path()), 4096u);  // the player's file, untouched
        }
    }
    EXPECT_EQ(movedAside, 1);
    int lines = 0;
    for (const Json& line : callLog("calls.txt")) {
        if (line["text"].text.find("could not be read; moved it to") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(HostProgramTest, SeedMakesTheRandomGeneratorRepeat) {
    // Adds a roll after the given script and returns the text it left on label 22. It does not
    // stop the test on a failed run, it just records the failure.
    auto rollAfter = [&](const std::string& script, std::vector<std::string> extra) {
        const ProgramResult run = runScript(script + "event demo_roll\ndump scene.json\n", extra);
        EXPECT_EQ(run.status, 0) << run.err;
        return (*child(readJson("scene.json")["scene"], 22))["text"].text;
    };
    const std::string seeded = rollAfter("frames 1\n", {"--seed", "7"});
    // Five frames instead of one before the roll must not change it: the result hangs on the seed,
    // not on the time that has passed.
    EXPECT_EQ(rollAfter("frames 5\n", {"--seed", "7"}), seeded);
    // A seed command in the script replaces the one from the command line, so 1234 has no effect
    // on the roll.
    EXPECT_EQ(rollAfter("frames 1\nseed 7\n", {"--seed", "1234"}), seeded);
    EXPECT_EQ(rollAfter("frames 1\n", {}), rollAfter("frames 1\n", {}));  // headless repeats unseeded too
    EXPECT_NE(rollAfter("frames 1\n", {"--seed", "8"}), seeded);
}

TEST_F(HostProgramTest, BackgroundFreezesTheSceneUntilForeground) {
    // The 30 frames in the background are there to show that the square stands still although the
    // script goes on counting frames.
    const ProgramResult run = runScript(
        "frames 10\ndump a.json\nbackground\nframes 30\ndump b.json\nforeground\nframes 1\ndump c.json\n"
        "frames 6\ndump d.json\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto turn = [&](const char* name) { return (*child(readJson(name)["scene"], 13))["rot"].number; };
    EXPECT_GT(turn("a.json"), 0);
    EXPECT_EQ(turn("b.json"), turn("a.json"));
    EXPECT_EQ(turn("c.json"), turn("b.json"));  // the first frame back has dt = 0
    // The square turns once in 2 s, so six frames at 60 a second add 6 × 360 / 2 / 60 = 18
    // degrees.
    EXPECT_NEAR(turn("d.json") - turn("c.json"), 6 * 360.0 / 2.0 / 60.0, 1e-3);
}

TEST_F(HostProgramTest, FrameBudgetStopsTheScript) {
    // The budget is 5 frames in total: 3 go to the first command, and the second is cut off after
    // 2 of its 10. The dump after it is not reached, and running out of budget still counts as
    // success.
    const ProgramResult run = runScript("frames 3\ndump a.json\nframes 10\ndump b.json\n", {"--frames", "5"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readJson("a.json")["frame"].number, 3);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("b.json")));
}

TEST_F(HostProgramTest, ScriptFromStandardInputAndOutputToStandardOutput) {
    // Standard output is parsed whole as one JSON document below, so this run must not send the
    // call log there as well. Without --demo the scene is not the demo's, and just the frame
    // number is checked.
    const ProgramResult run = runPellomar({"--headless", "--assets", assets, "--data", scratch.file("data"),
                                           "--script", "-"},
                                          scratch.path(), "frames 2\ndump -\n");
    ASSERT_EQ(run.status, 0) << run.err;
    Json dump;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, dump, error)) << error;
    EXPECT_EQ(dump["frame"].number, 2);
}

TEST_F(HostProgramTest, CommandLineMistakesExitWithStatusTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--screen", "750"}, {"--screen", "0x100"}, {"--frames", "-3"}, {"--seed"},
        {"--headless=yes"}, {"--script", "missing-script.txt"}, {"--banner-height", "tall"}, {"--fake-ads=yes"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        // Called directly, because runScript would put its own valid options in front of the
        // mistaken one.
        const ProgramResult run = runPellomar(args, scratch.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.empty());
    }
    // Asking for help is no mistake: it ends with status 0 and writes to standard output, while
    // the mistakes above write to the error output. The options are listed by hand, so a new one
    // is not checked until it is added here.
    const ProgramResult help = runPellomar({"--help"}, scratch.path());
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--screen", "--data", "--assets", "--seed", "--frames", "--script",
                               "--log-calls", "--demo", "--fake-ads", "--banner-height"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace hosttest
