// A whole endless game in the desktop program: build/bin/pellomar --headless --start game, driven by the
// script tests/host/scripts/endless_seed7.txt, checked through its call log, its dumps and its pictures.

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"
#include "modes/GameBoards.h"
#include "state/GameManager.h"

namespace hosttest {
namespace {

struct Call {
    int frame = 0;
    std::string kind;  // "audio", "host" or "log"
    std::string name;  // the audio call's file, the host method, the log's tag
    const Json* line = nullptr;
};

class EndlessGameRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchDir();
        std::ifstream in(std::string(PELLOMAR_SOURCE_DIR) + "/tests/host/scripts/endless_seed7.txt");
        std::stringstream script;
        script << in.rdbuf();
        scratch_->write("game.txt", script.str());
        run_ = new ProgramResult(runPellomar({"--headless", "--start", "game", "--mode", "0", "--difficulty", "0",
                                              "--seed", "7", "--assets", std::string(PELLOMAR_SOURCE_DIR) + "/assets",
                                              "--data", scratch_->file("data"), "--script", "game.txt",
                                              "--log-calls", "calls.txt"},
                                             scratch_->path()));
        lines_ = new std::vector<Json>(parseJsonLines(scratch_->read("calls.txt")));
    }
    static void TearDownTestSuite() {
        delete lines_;
        delete run_;
        delete scratch_;
    }

    void SetUp() override { ASSERT_EQ(run_->status, 0) << run_->err; }

    static std::vector<Call> calls() {
        std::vector<Call> out;
        for (const Json& line : *lines_) {
            Call call;
            call.frame = static_cast<int>(line["frame"].number);
            call.line = &line;
            for (const char* kind : {"audio", "host", "log"}) {
                if (line.has(kind)) call.kind = kind;
            }
            if (call.kind == "audio") {
                // An effect goes by its file; the other audio calls by what they do and to which file.
                const std::string& what = line["audio"].text;
                const std::string& file = line["name"].text;
                call.name = what == "playEffect" ? file : file.empty() ? what : what + " " + file;
            }
            if (call.kind == "host") call.name = line["host"].text;
            if (call.kind == "log") call.name = line["log"].text;
            out.push_back(call);
        }
        return out;
    }
    // Frames of every call with this name, in order.
    static std::vector<int> framesOf(const std::string& name) {
        std::vector<int> frames;
        for (const Call& call : calls()) {
            if (call.name == name) frames.push_back(call.frame);
        }
        return frames;
    }
    static Json dump(const std::string& name) {
        Json json;
        std::string error;
        EXPECT_TRUE(parseJson(scratch_->read(name), json, error)) << name << ": " << error;
        return json;
    }
    static const Json* childWithTag(const Json& node, int tag) {
        for (const Json& child : node["children"].items) {
            if (child["tag"].number == tag) return &child;
        }
        return nullptr;
    }

    static ScratchDir* scratch_;
    static ProgramResult* run_;
    static std::vector<Json>* lines_;
};

ScratchDir* EndlessGameRun::scratch_ = nullptr;
ProgramResult* EndlessGameRun::run_ = nullptr;
std::vector<Json>* EndlessGameRun::lines_ = nullptr;

constexpr int kShots = 12;

TEST_F(EndlessGameRun, EveryReleaseShootsAndLandsOnceAndTheFirstStartsTheMusic) {
    const std::vector<int> shots = framesOf("SE_Shot.mp3");
    ASSERT_EQ(shots.size(), static_cast<size_t>(kShots));
    // Each flight ends in exactly one landing before the next release.
    const std::vector<int> landings = framesOf("SE_Button_1.mp3");
    ASSERT_EQ(landings.size(), shots.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_GT(landings[i], shots[i]) << "shot " << i;
        if (i + 1 < shots.size()) {
            EXPECT_LT(landings[i], shots[i + 1]) << "shot " << i;
        }
    }
    // The game music starts once, at the first release, after every other track has stopped.
    EXPECT_EQ(framesOf("playBackgroundMusic BGM_Game.mp3"), std::vector<int>{shots.front()});
    const std::vector<int> stops = framesOf("stopBackgroundMusic");
    EXPECT_NE(std::find(stops.begin(), stops.end(), shots.front()), stops.end());
}

TEST_F(EndlessGameRun, BreaksInARowAreAnnouncedFromTheThirdOnTwelveFramesLater) {
    const std::vector<std::string> table = {"SE_Combo_1.mp3", "SE_Combo_2_Super.mp3", "SE_ComBo_3_Cmbrian.mp3",
                                            "SE_Combo_4_Triassic.mp3", "SE_Combo_5_Cretaceous.mp3",
                                            "SE_Combo_6_Jurassic.mp3", "SE_Combo_7_Dynamite.mp3"};
    std::vector<std::string> announced;
    std::vector<int> frames;
    for (const Call& call : calls()) {
        if (std::find(table.begin(), table.end(), call.name) == table.end()) continue;
        announced.push_back(call.name);
        frames.push_back(call.frame);
    }
    // The script's four aimed shots break a group each, 42 frames apart, and the fifth, shot straight up,
    // breaks one more: five breaks in a row, announced as combos 3 to 5.
    EXPECT_EQ(announced, std::vector<std::string>(table.begin(), table.begin() + 3));
    const std::vector<int> breaks = framesOf("SE_Explosion.mp3");
    for (int frame : frames) {
        EXPECT_NE(std::find(breaks.begin(), breaks.end(), frame - 12), breaks.end()) << "announcement at " << frame;
    }
    // Each announcement follows its break within the 2.25 s window of the break before.
    ASSERT_GE(breaks.size(), 5u);
    for (size_t i = 1; i < 5; ++i) EXPECT_LE(breaks[i] - breaks[i - 1], 135) << "break " << i;
}

TEST_F(EndlessGameRun, TheRopeCountdownEndsTheGameAndTheScoreGoesToTheLeaderboard) {
    const std::vector<int> warnings = framesOf("SE_Warning.mp3");
    ASSERT_EQ(warnings.size(), 1u);
    const std::vector<Call> all = calls();
    const Call* submission = nullptr;
    for (const Call& call : all) {
        if (call.name == "submitLeaderBoard") submission = &call;
    }
    ASSERT_NE(submission, nullptr);
    EXPECT_NEAR(submission->frame - warnings.front(), 180, 1);  // 3 s on the rope

    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Endless);
    game->setCurrentDifficulty(EndlessMode::Easy);
    const Json& args = (*submission->line)["args"];
    ASSERT_EQ(args.items.size(), 2u);
    EXPECT_EQ(args[0].text, game->getCurrentLeaderBoardNameByCurrentMode());
    const int submitted = static_cast<int>(args[1].number);
    EXPECT_GT(submitted, 0);
    EXPECT_EQ(submitted % 10, 0);

    // The submitted score is the one the HUD shows, and the results overlay lies over the board.
    const Json end = dump("end.json");
    const Json& scene = end["scene"];
    ASSERT_NE(childWithTag(scene, 5), nullptr);
    EXPECT_EQ((*childWithTag(scene, 5))["text"].text, std::to_string(submitted));
    const Json* results = childWithTag(scene, 9);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ((*results)["class"].text, "EndingLayer");
    // Its statistics: the game lasted as many seconds as frames were played (60 a second, headless), the
    // best combo is the last one announced, and the score is the one submitted.
    std::string statistics;
    std::function<void(const Json&)> find = [&](const Json& node) {
        if (node["text"].text.rfind("Game Time:", 0) == 0) statistics = node["text"].text;
        for (const Json& child : node["children"].items) find(child);
    };
    find(*results);
    const int seconds = submission->frame / 60;
    char expected[160];
    std::snprintf(expected, sizeof expected, "Game Time: %02d:%02d\nBest combo: Cambrian\nBabies Hatched: 0 \n"
                  "Whirly Whacked: 0\nScore: %d\nBest: %d", seconds / 60, seconds % 60, submitted, submitted);
    EXPECT_EQ(statistics, expected);

    // From the end on nothing is shot or lands; the foot stamps 0.5 s later and the wall's eggs are gone.
    for (const Call& call : all) {
        if (call.frame <= submission->frame) continue;
        EXPECT_NE(call.name, "SE_Shot.mp3") << "frame " << call.frame;
        EXPECT_NE(call.name, "SE_Button_1.mp3") << "frame " << call.frame;
    }
    EXPECT_EQ(framesOf("SE_Footfall.mp3"), std::vector<int>{submission->frame + 30});
    const Json* board = childWithTag(scene, 2);
    ASSERT_NE(board, nullptr);
    for (const Json& child : (*board)["children"].items) {
        EXPECT_FALSE(child["class"].text == "BallSprite" && child["tag"].number == 5) << "a wall egg is left";
    }
}

// Checks that the resting wall eggs of a dump stand on the hexagonal grid: rows one pitch apart, each row
// either unshifted or shifted by half an egg, neighbouring rows differing, one egg per cell. Returns how
// many eggs it checked.
int checkWallOnGrid(const Json& board) {
    std::vector<const Json*> eggs;
    for (const Json& child : board["children"].items) {
        if (child["class"].text == "BallSprite" && child["tag"].number == 5 && child["actions"].number == 0) {
            eggs.push_back(&child);
        }
    }
    if (eggs.empty()) return 0;
    const double w = (*eggs[0])["w"].number * (*eggs[0])["sx"].number;
    const double p = (*eggs[0])["h"].number * (*eggs[0])["sy"].number * 0.9;
    const double left = 375.0 / 2 - 4 * w;
    double lowest = 1e9;
    for (const Json* egg : eggs) lowest = std::min(lowest, (*egg)["y"].number);
    std::map<int, double> shiftOfRow;
    std::map<std::pair<int, int>, int> cells;
    for (const Json* egg : eggs) {
        const double x = (*egg)["x"].number, y = (*egg)["y"].number;
        const double rows = (y - lowest) / p;
        const int row = static_cast<int>(std::lround(rows));
        EXPECT_NEAR(rows, row, 0.01) << "egg at " << x << ", " << y;
        const double columns = (x - left) / w;
        const double shift = columns - std::floor(columns + 0.01);
        EXPECT_TRUE(std::fabs(shift) < 0.01 || std::fabs(shift - 0.5) < 0.01) << "egg at " << x << ", " << y;
        const double rowShift = std::fabs(shift - 0.5) < 0.01 ? 0.5 : 0.0;
        const int column = static_cast<int>(std::lround(columns - rowShift));
        EXPECT_GE(column, 0) << "egg at " << x << ", " << y;
        EXPECT_LE(column, rowShift > 0 ? 7 : 8) << "egg at " << x << ", " << y;
        auto [known, inserted] = shiftOfRow.emplace(row, rowShift);
        EXPECT_EQ(known->second, rowShift) << "row " << row << " mixes shifts";
        const int inCell = ++cells[std::make_pair(column, row)];
        EXPECT_EQ(inCell, 1) << "two eggs in cell " << column << ":" << row;
    }
    for (const auto& [row, shift] : shiftOfRow) {
        auto above = shiftOfRow.find(row + 1);
        if (above != shiftOfRow.end()) {
            EXPECT_NE(above->second, shift) << "rows " << row << " and " << row + 1;
        }
    }
    return static_cast<int>(eggs.size());
}

TEST_F(EndlessGameRun, TheDumpsShowTheWallOnItsGridBeforeAndAfterTheShots) {
    const Json start = dump("start.json");
    const Json* board = childWithTag(start["scene"], 2);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ((*board)["class"].text, "GameLayer");
    EXPECT_EQ(checkWallOnGrid(*board), 9 * 9 + 9 * 8);  // the 18 first rows

    const Json shots = dump("shots.json");
    board = childWithTag(shots["scene"], 2);
    ASSERT_NE(board, nullptr);
    EXPECT_GT(checkWallOnGrid(*board), 100);
    // The score won by the breaks is on the HUD.
    EXPECT_NE((*childWithTag(shots["scene"], 5))["text"].text, "0");
}

TEST_F(EndlessGameRun, PicturesOfTheStartABreakAndTheEnd) {
    auto load = [](const std::string& name) {
        std::vector<uint8_t> rgba;
        SDL_Surface* loaded = IMG_Load(scratch_->file(name).c_str());
        if (loaded == nullptr) return rgba;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        EXPECT_EQ(converted->w, 750);
        EXPECT_EQ(converted->h, 1334);
        for (int y = 0; y < converted->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
            rgba.insert(rgba.end(), row, row + converted->w * 4);
        }
        SDL_FreeSurface(converted);
        SDL_FreeSurface(loaded);
        return rgba;
    };
    const std::vector<uint8_t> start = load("start.png"), broken = load("break.png"), end = load("end.png");
    ASSERT_FALSE(start.empty());
    ASSERT_EQ(broken.size(), start.size());
    ASSERT_EQ(end.size(), start.size());
    auto changedShare = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t changed = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
        }
        return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
    };
    // A break changes a part of the picture (the group, its explosions, the points); the results overlay
    // covers most of it.
    EXPECT_GT(changedShare(start, broken), 0.01);
    EXPECT_LT(changedShare(start, broken), 0.5);
    EXPECT_GT(changedShare(start, end), 0.5);
}

TEST(StartingAGame, EachModeStartsItsSceneOrSaysItsBoardIsNotBuilt) {
    const std::pair<GameMode, const char*> modes[] = {{GameMode::Endless, "GameScene"},
                                                      {GameMode::Puzzle, "PuzzleGameScene"},
                                                      {GameMode::TimeTrial, "TimeTrialGameScene"},
                                                      {GameMode::Fossil, "FossilGameScene"}};
    for (const auto& [mode, scene] : modes) {
        ScratchDir scratch;
        scratch.write("script.txt", "frames 3\ndump scene.json\n");
        const ProgramResult run = runPellomar(
            {"--headless", "--start", "game", "--mode", std::to_string(toInt(mode)), "--difficulty", "1", "--level", "2",
             "--assets", std::string(PELLOMAR_SOURCE_DIR) + "/assets", "--data", scratch.file("data"), "--script",
             "script.txt"},
            scratch.path());
        if (!GameBoards::isBuilt(mode)) {
            EXPECT_EQ(run.status, 2) << scene;
            EXPECT_NE(run.err.find("not built yet"), std::string::npos) << scene << ": " << run.err;
            continue;
        }
        ASSERT_EQ(run.status, 0) << scene << ": " << run.err;
        Json dump;
        std::string error;
        ASSERT_TRUE(parseJson(scratch.read("scene.json"), dump, error)) << error;
        EXPECT_EQ(dump["scene"]["class"].text, scene);
    }
}

}  // namespace
}  // namespace hosttest
