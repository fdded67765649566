// The stage solver: plays stomp-puzzle stages headless, without drawing, on the real board (its flight,
// bounces, landing, falls, stomps, bullet queue and seeded pool draws), aiming each shot with the shot
// search and a look at the next egg, until the stage is cleared or lost. Writes one table row per stage and
// exits with status 1 when a stage could not be cleared in any of its attempts.
//
//   pellomar_solver [--difficulty easy|normal|hard|all] [--stage N] [--attempts K] [--seed S]
//                   [--aims N] [--table FILE] [--data DIR] [--assets DIR] [--pictures DIR]
//                   [--known-unclearable FILE]
// --pictures writes the last frame of every attempt there. --known-unclearable names stages (one
// "easy_stage_07" a line, '#' comments) waiting to be redrawn: they may fail, and one of them cleared is an
// error too, so the list never outlives its stages.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/BallSprite.h"
#include "board/ShotSearch.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Random.h"
#include "host/FirstScene.h"
#include "host/Runtime.h"
#include "modes/PuzzleGameLayer.h"
#include "modes/PuzzleGameScene.h"
#include "modes/PuzzleShotField.h"
#include "state/GameManager.h"
#include "state/SceneFlow.h"

using engine::Vec2;

namespace {

int breakableLeft(const std::vector<WallEgg>& wall) {
    return static_cast<int>(std::count_if(wall.begin(), wall.end(),
                                          [](const WallEgg& egg) { return egg.kind != BallKind::Stone; }));
}

// Touching pairs of one breakable kind: the groups the next eggs can break.
int touchingPairs(const std::vector<WallEgg>& wall, float reach) {
    int pairs = 0;
    const float reach2 = reach * reach;
    for (size_t i = 0; i < wall.size(); ++i) {
        if (wall[i].kind == BallKind::Stone) continue;
        for (size_t j = i + 1; j < wall.size(); ++j) {
            if (wall[j].kind != wall[i].kind) continue;
            const engine::Vec2 d = wall[j].position - wall[i].position;
            if (d.x * d.x + d.y * d.y < reach2) ++pairs;
        }
    }
    return pairs;
}

int kindsLeft(const std::vector<WallEgg>& wall) {
    uint32_t kinds = 0;
    for (const WallEgg& egg : wall) {
        if (egg.kind != BallKind::Stone && egg.kind >= 0 && egg.kind < 32) kinds |= 1u << egg.kind;
    }
    return __builtin_popcount(kinds);
}

struct WallFigures {
    int breakable = 0;
    int pairs = 0;
    int kinds = 0;
    static WallFigures of(const std::vector<WallEgg>& wall, float reach) {
        return {breakableLeft(wall), touchingPairs(wall, reach), kindsLeft(wall)};
    }
};

// Progress towards a clear: eggs taken off the wall, a clear above all, pairs made for the next eggs, and a
// wide berth from the rope.
float scoreForClear(const ShotOutcome& shot, const WallFigures& before, float safeY, float reach) {
    if (!shot.landed) return -1e6f;
    if (shot.voidShot) return -200.f;
    const int left = breakableLeft(shot.wall);
    float score = 100.f * static_cast<float>(before.breakable + 1 - left);
    if (left == 0) score += 1e5f;
    score += 25.f * static_cast<float>(touchingPairs(shot.wall, reach) - before.pairs);
    // A kind gone from the wall is gone from the pool: the eggs dealt after it all fit somewhere.
    score += 150.f * static_cast<float>(before.kinds - kindsLeft(shot.wall));
    if (left > 0 && shot.lowestY < safeY) score -= 5000.f + 50.f * (safeY - shot.lowestY);
    return score;
}

struct Choice {
    Vec2 aim;
    bool progress = false;  // the shot takes eggs off the wall
    int aimsTried = 0, aimsWithProgress = 0;
};

Choice chooseAim(PuzzleGameLayer& board, int aimCount) {
    BallSprite* ball = board.getActiveBall();
    const Vec2 from = ball->getPosition();
    const engine::Size box = ball->getBoundingBox().size;
    PuzzleShotField field(board, box);
    BoardCore& core = board.core();
    const GridGeometry& grid = core.geometry();
    ShotSearch search(core.rules(), grid, field);
    const std::vector<WallEgg> wall = WallEgg::copyOf(core.list());
    search.setWall(wall);
    const float reach = 1.5f * grid.rowPitch;
    const WallFigures before = WallFigures::of(wall, reach);
    const float ropeTop = board.getRope() != nullptr ? board.getRope()->getBoundingBox().getMaxY() : 0.f;
    // Keep the lowest egg's centre a row and a half above the rope, a row more when a stomp is due.
    const StompSchedule& stomps = board.stomps();
    const bool stompDue = stomps.interval() > 0 && stomps.shotsSinceStomp() + 1 >= stomps.interval();
    const float safeY = ropeTop + 0.5f * box.height + grid.rowPitch * (1.5f + (stompDue ? 1.f : 0.f));

    const BallColor kind = ball->getBallColor();
    const BallColor nextKind = board.getNextBall() != nullptr ? board.getNextBall()->getBallColor() : kind;
    std::vector<std::pair<float, ShotOutcome>> first;
    Choice choice;
    for (const Vec2& aim : ShotSearch::spreadAims(aimCount)) {
        ShotOutcome out = search.tryShot(from, kind, aim, true);
        const float score = scoreForClear(out, before, safeY, reach);
        ++choice.aimsTried;
        if (out.landed && !out.voidShot && breakableLeft(out.wall) < before.breakable + 1) ++choice.aimsWithProgress;
        first.emplace_back(score, std::move(out));
    }
    std::stable_sort(first.begin(), first.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The best few are looked at with the next egg too.
    constexpr size_t kLookAhead = 8;
    float bestTotal = -1e9f;
    size_t best = 0;
    for (size_t i = 0; i < std::min(kLookAhead, first.size()); ++i) {
        const ShotOutcome& out = first[i].second;
        float next = 0.f;
        const WallFigures after = WallFigures::of(out.wall, reach);
        if (after.breakable > 0 && out.landed && !out.voidShot) {
            ShotSearch then(core.rules(), grid, field);
            then.setWall(out.wall);
            next = -1e9f;
            for (const Vec2& aim : ShotSearch::spreadAims(aimCount / 2)) {
                next = std::max(next, scoreForClear(then.tryShot(from, nextKind, aim, true), after, safeY, reach));
            }
        }
        const float total = first[i].first + 0.8f * next;
        if (total > bestTotal) {
            bestTotal = total;
            best = i;
        }
    }
    choice.aim = first[best].second.direction;
    choice.progress = breakableLeft(first[best].second.wall) < before.breakable + 1;
    return choice;
}

struct StageResult {
    std::string name;
    bool cleared = false;
    int shots = 0;
    int stomps = 0;
    int attempts = 0;
    unsigned seed = 0;
    double difficulty = 0.0;
    double seconds = 0.0;  // simulated
};

const char* difficultyName(EndlessMode d) {
    return d == EndlessMode::Hard ? "hard" : d == EndlessMode::Normal ? "normal" : "easy";
}

// Plays one stage from a fresh scene; false when it was lost or ran out of time.
bool playStage(host::Runtime& runtime, EndlessMode difficulty, int stage, unsigned seed, int aims,
               const std::string& pictureAtEnd, StageResult& r) {
    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Puzzle);
    game->setCurrentDifficulty(difficulty);
    game->setCurrentScore(0);
    game->setCurrentLevel(stage);
    engine::Random::shared().seed(seed);
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(SceneFlow::createScene(SceneTarget::GameOfCurrentMode));
    for (int i = 0; i < 5; ++i) runtime.runFrame();

    constexpr int kFrameLimit = 60 * 60 * 20;  // 20 simulated minutes
    int progressShots = 0, hardShots = 0;
    double hardness = 0.0;
    const int startTop = [&] {
        auto* scene = dynamic_cast<PuzzleGameScene*>(director->getRunningScene());
        auto* board = scene != nullptr ? dynamic_cast<PuzzleGameLayer*>(scene->getBoardNode()) : nullptr;
        return board != nullptr ? board->getTopRow() : 0;
    }();
    r = StageResult{};
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        auto* scene = dynamic_cast<PuzzleGameScene*>(director->getRunningScene());
        auto* board = scene != nullptr ? dynamic_cast<PuzzleGameLayer*>(scene->getBoardNode()) : nullptr;
        if (board == nullptr) {
            runtime.runFrame();
            continue;
        }
        if (board->play().isOver()) {
            if (!pictureAtEnd.empty()) runtime.saveScreenshot(pictureAtEnd);
            r.cleared = board->play().ended() == StagePlay::End::Cleared;
            r.stomps = startTop - board->getTopRow();
            r.seconds = frame / 60.0;
            break;
        }
        if (board->takesAim() && board->getActiveBall() != nullptr) {
            const Choice choice = chooseAim(*board, aims);
            if (choice.aimsTried > 0) {
                hardness += 1.0 - static_cast<double>(choice.aimsWithProgress) / choice.aimsTried;
                ++hardShots;
            }
            if (choice.progress) ++progressShots;
            const Vec2 from = board->getActiveBall()->getPosition();
            const Vec2 pivot = board->getPivot();
            const Vec2 press(board->visibleSize().width * 0.5f, std::max(from.y, pivot.y) + 3.f * board->core().geometry().rowPitch);
            const float reach = std::max(160.f, (pivot.y + 2.f - from.y) / std::max(choice.aim.y, 0.25f));
            director->queueTouch(engine::TouchPhase::Began, 0, press);
            runtime.runFrame();
            director->queueTouch(engine::TouchPhase::Ended, 0, from + choice.aim * reach);
            ++r.shots;
        }
        runtime.runFrame();
    }
    // How hard the stage plays: the share of aims that take nothing off the wall, averaged over the
    // shots, times the shots needed.
    r.difficulty = hardShots > 0 ? 100.0 * hardness / hardShots * std::sqrt(static_cast<double>(r.shots)) / 5.0 : 0.0;
    (void)progressShots;
    return r.cleared;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<EndlessMode> difficulties{EndlessMode::Easy, EndlessMode::Normal, EndlessMode::Hard};
    int onlyStage = 0, attempts = 4, aims = 32;
    unsigned seed = 1;
    std::string tablePath, dataDir, assetsDir, shotsDir;
    std::set<std::string> knownUnclearable;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--difficulty") {
            if (value == "easy") difficulties = {EndlessMode::Easy};
            else if (value == "normal") difficulties = {EndlessMode::Normal};
            else if (value == "hard") difficulties = {EndlessMode::Hard};
            else if (value != "all") {
                std::fprintf(stderr, "pellomar_solver: bad difficulty '%s'\n", value.c_str());
                return 2;
            }
            ++i;
        } else if (arg == "--stage") {
            onlyStage = std::atoi(value.c_str()), ++i;
        } else if (arg == "--attempts") {
            attempts = std::max(1, std::atoi(value.c_str())), ++i;
        } else if (arg == "--aims") {
            aims = std::clamp(std::atoi(value.c_str()), 4, 200), ++i;
        } else if (arg == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10)), ++i;
        } else if (arg == "--table") {
            tablePath = value, ++i;
        } else if (arg == "--known-unclearable") {
            std::ifstream in(value);
            if (!in) {
                std::fprintf(stderr, "pellomar_solver: cannot read %s\n", value.c_str());
                return 2;
            }
            for (std::string line; std::getline(in, line);) {
                line = line.substr(0, line.find('#'));
                while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
                if (!line.empty()) knownUnclearable.insert(line);
            }
            ++i;
        } else if (arg == "--pictures") {
            shotsDir = value, ++i;
        } else if (arg == "--data") {
            dataDir = value, ++i;
        } else if (arg == "--assets") {
            assetsDir = value, ++i;
        } else {
            std::fprintf(stderr, "pellomar_solver: unknown option '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (dataDir.empty()) {
        dataDir = (std::filesystem::temp_directory_path() / ("pellomar-solver-" + std::to_string(::getpid()))).string();
    }

    host::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    options.seed = seed;
    options.start.target = StartOptions::Target::Game;
    options.start.mode = GameMode::Puzzle;
    host::Runtime runtime(options);
    if (!runtime.setUp() || host::startFirstScene(runtime) != host::StartResult::Started) {
        std::fprintf(stderr, "pellomar_solver: the game cannot start\n");
        return 2;
    }

    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<StageResult> results;
    long totalShots = 0;
    for (EndlessMode difficulty : difficulties) {
        const int count = GameManager::getInstance()->getMaximumStageByDifficulty(difficulty);
        for (int stage = 1; stage <= count; ++stage) {
            if (onlyStage > 0 && stage != onlyStage) continue;
            StageResult result;
            int attempt = 0;
            for (; attempt < attempts; ++attempt) {
                const unsigned s = seed + static_cast<unsigned>(attempt);
                char picture[80] = "";
                if (!shotsDir.empty()) {
                    std::snprintf(picture, sizeof picture, "/%s_%02d_seed%u.png", difficultyName(difficulty), stage, s);
                }
                const bool cleared =
                    playStage(runtime, difficulty, stage, s, aims, shotsDir.empty() ? "" : shotsDir + picture, result);
                totalShots += result.shots;
                result.seed = s;
                if (cleared) break;
            }
            result.attempts = std::min(attempt + 1, attempts);
            char name[40];
            std::snprintf(name, sizeof name, "%s_stage_%02d", difficultyName(difficulty), stage);
            result.name = name;
            std::printf("%-16s %-8s shots %3d  stomps %2d  attempts %d  seed %u  difficulty %6.1f\n", name,
                        result.cleared ? "cleared" : "LOST", result.shots, result.stomps, result.attempts,
                        result.seed, result.difficulty);
            std::fflush(stdout);
            results.push_back(result);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    int uncleared = 0, unexpected = 0;
    std::string table = "| stage | cleared | shots | stomps survived | attempts | seed | difficulty |\n|---|---|---|---|---|---|---|\n";
    for (const StageResult& r : results) {
        const bool known = knownUnclearable.count(r.name) > 0;
        if (!r.cleared) ++uncleared;
        if (r.cleared == known) {
            ++unexpected;
            std::fprintf(stderr, "pellomar_solver: %s %s\n", r.name.c_str(),
                         known ? "is cleared now: take it off the list of stages to redraw"
                               : "cannot be cleared");
        }
        char row[200];
        std::snprintf(row, sizeof row, "| %s | %s | %d | %d | %d | %u | %.1f |\n", r.name.c_str(), r.cleared ? "yes" : "no",
                      r.shots, r.stomps, r.attempts, r.seed, r.difficulty);
        table += row;
    }
    if (!tablePath.empty()) {
        if (FILE* out = std::fopen(tablePath.c_str(), "w")) {
            std::fputs(table.c_str(), out);
            std::fclose(out);
        }
    }
    std::printf("solver: %zu stages, %d not cleared, %ld shots in %.1f s (%.0f shots/s)\n", results.size(), uncleared,
                totalShots, wall, wall > 0 ? totalShots / wall : 0.0);
    engine::Director::reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return unexpected == 0 ? 0 : 1;
}
