// The stage solver: plays stomp-puzzle and fossil stages headless, without drawing, on the real board (its flight,
// bounces, landing, falls, stomps, bullet queue and seeded pool draws), aiming each shot with the shot
// search and a look at the next egg, until the stage is cleared or lost; then plays each stomp-puzzle stage
// once more as a greedy player would (the best single shot, no look at the next egg, the first seed). Writes
// one table row per stage with the difficulty figure of solver/StageDifficulty.h and exits with status 1 when
// a stage could not be cleared in any of its attempts.
//
//   pellomar_solver [--difficulty easy|normal|hard|puzzle|strategic|panic|fossil|all] [--stage N[,M...]] [--attempts K] [--seed S]
//                   [--aims N] [--table FILE] [--data DIR] [--assets DIR] [--pictures DIR]
//                   [--known-unclearable FILE] [--seeds K] [--greedy-seeds G] [--no-greedy]
//   pellomar_solver --check-order TOLERANCE EASY.md NORMAL.md HARD.md [--pending FILE]
// --stage plays the stages listed, in the order given. --pictures writes the last frame of every attempt there. --known-unclearable names stages (one
// "easy_stage_07" a line, '#' comments) waiting to be redrawn: they may fail, and one of them cleared is an
// error too, so the list never outlives its stages. --check-order reads three tables the solver wrote and
// fails unless the figures rise within each difficulty (no stage more than TOLERANCE below the hardest one
// before it), normal's first stage is at least easy's middle one less TOLERANCE and hard's first stage is
// above easy's last. --pending names rules (easy, normal, hard, normal-after-easy, hard-after-easy) whose
// stages are still being tuned: they are reported and do not fail.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <unistd.h>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "host/FirstScene.h"
#include "host/Runtime.h"
#include "solver/SolverPlay.h"
#include "solver/StageDifficulty.h"
#include "modes/FossilRules.h"
#include "state/GameManager.h"

namespace {

// A list of names, one a line, '#' comments.
bool readNames(const std::string& path, std::set<std::string>& names) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (!line.empty()) names.insert(line);
    }
    return true;
}

// A stage's plays: the planning solver's clearing one (or its last), the greedy one, the figure of both.
struct Row {
    std::string name;
    std::vector<StageResult> planned, greedy;
    DifficultyFigure figure;
};

// The greedy plays: "3/3 27" (every seed cleared, in 27 shots on average), "1/3 61%" (one seed cleared; the
// plays took 61 % of the eggs off the wall on average), "-" (not played).
std::string greedyCell(const Row& row) {
    if (row.greedy.empty()) return "-";
    int won = 0;
    double shots = 0, progress = 0;
    for (const StageResult& play : row.greedy) {
        if (play.cleared) ++won, shots += play.shots;
        progress += play.progress();
    }
    char cell[32];
    if (won == static_cast<int>(row.greedy.size())) std::snprintf(cell, sizeof cell, "%d/%d %.0f", won, won, shots / won);
    else std::snprintf(cell, sizeof cell, "%d/%zu %.0f%%", won, row.greedy.size(), 100.0 * progress / row.greedy.size());
    return cell;
}

int checkOrder(int argc, char** argv) {
    if (argc != 6 && argc != 8) {
        std::fprintf(stderr, "usage: pellomar_solver --check-order TOLERANCE EASY.md NORMAL.md HARD.md [--pending FILE]\n");
        return 2;
    }
    const double tolerance = std::atof(argv[2]);
    std::vector<StageFigure> tables[3];
    for (int i = 0; i < 3; ++i) {
        if (!readFigures(argv[3 + i], tables[i])) {
            std::fprintf(stderr, "pellomar_solver: no table in %s\n", argv[3 + i]);
            return 2;
        }
    }
    std::set<std::string> pending;
    if (argc == 8) {
        if (std::string(argv[6]) != "--pending" || !readNames(argv[7], pending)) {
            std::fprintf(stderr, "pellomar_solver: cannot read the pending rules %s\n", argv[7]);
            return 2;
        }
    }
    // The five rules by name; a pending one (still being tuned) is reported, not failed.
    std::string why;
    const std::pair<std::string, bool> rules[] = {
        {"easy", risesWithin(tables[0], tolerance, why)},
        {"normal", risesWithin(tables[1], tolerance, why)},
        {"hard", risesWithin(tables[2], tolerance, why)},
        {"normal-after-easy", startsAbove(tables[0], tables[1], true, tolerance, why)},
        {"hard-after-easy", startsAbove(tables[0], tables[2], false, tolerance, why)},
    };
    std::fputs(why.c_str(), stderr);
    int broken = 0;
    for (const auto& [rule, holds] : rules) {
        const bool waits = pending.count(rule) > 0;
        if (!holds && !waits) ++broken;
        std::printf("solver: stage order %-18s %s\n", rule.c_str(),
                    holds ? (waits ? "holds (pending: it can come off the list)" : "holds")
                          : (waits ? "broken (pending)" : "BROKEN"));
    }
    std::printf("solver: tolerance %.1f, %d rules broken\n", tolerance, broken);
    return broken == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--check-order") return checkOrder(argc, argv);
    using Play = std::pair<GameMode, EndlessMode>;
    const Play easy{GameMode::Puzzle, EndlessMode::Easy}, normal{GameMode::Puzzle, EndlessMode::Normal},
        hard{GameMode::Puzzle, EndlessMode::Hard}, strategic{GameMode::Fossil, EndlessMode::Easy},
        panic{GameMode::Fossil, EndlessMode::Normal};
    std::vector<Play> difficulties{easy, normal, hard, strategic, panic};
    std::vector<int> onlyStages;  // empty: every stage, in order
    int attempts = 4, aims = 32;
    int seeds = 3, greedySeeds = 6;
    bool greedyToo = true;
    unsigned seed = 1;
    std::string tablePath, dataDir, assetsDir, shotsDir;
    std::set<std::string> knownUnclearable;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--difficulty") {
            if (value == "easy") difficulties = {easy};
            else if (value == "normal") difficulties = {normal};
            else if (value == "hard") difficulties = {hard};
            else if (value == "puzzle") difficulties = {easy, normal, hard};
            else if (value == "strategic") difficulties = {strategic};
            else if (value == "panic") difficulties = {panic};
            else if (value == "fossil") difficulties = {strategic, panic};
            else if (value != "all") {
                std::fprintf(stderr, "pellomar_solver: bad difficulty '%s'\n", value.c_str());
                return 2;
            }
            ++i;
        } else if (arg == "--stage") {
            // One stage, or a list played in the order given ("1,2,2"): what one play leaves to the next shows.
            for (size_t at = 0; at < value.size();) {
                const size_t comma = std::min(value.find(',', at), value.size());
                onlyStages.push_back(std::atoi(value.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
            ++i;
        } else if (arg == "--attempts") {
            attempts = std::max(1, std::atoi(value.c_str())), ++i;
        } else if (arg == "--aims") {
            aims = std::clamp(std::atoi(value.c_str()), 4, 200), ++i;
        } else if (arg == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10)), ++i;
        } else if (arg == "--table") {
            tablePath = value, ++i;
        } else if (arg == "--known-unclearable") {
            if (!readNames(value, knownUnclearable)) {
                std::fprintf(stderr, "pellomar_solver: cannot read %s\n", value.c_str());
                return 2;
            }
            ++i;
        } else if (arg == "--seeds") {
            seeds = std::max(1, std::atoi(value.c_str())), ++i;
        } else if (arg == "--greedy-seeds") {
            greedySeeds = std::max(1, std::atoi(value.c_str())), ++i;
        } else if (arg == "--no-greedy") {
            greedyToo = false;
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

    // Played without drawing: the frames run, nothing is drawn.
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    engine::Director::getInstance()->setRenderer(nullptr);
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<Row> results;
    long totalShots = 0;
    for (const Play& which : difficulties) {
        const GameMode mode = which.first;
        const EndlessMode difficulty = which.second;
        const int count = mode == GameMode::Fossil ? FossilRules::kLastStage
                                                   : GameManager::getInstance()->getMaximumStageByDifficulty(difficulty);
        std::vector<int> stages = onlyStages;
        if (stages.empty()) {
            for (int stage = 1; stage <= count; ++stage) stages.push_back(stage);
        }
        for (const int stage : stages) {
            if (stage < 1 || stage > count) continue;
            Row row;
            const auto play = [&](unsigned s, bool lookAhead, const std::string& path) {
                // The last frame is drawn for its picture only.
                const auto takePicture = [&runtime, renderer, path] {
                    engine::Director::getInstance()->setRenderer(renderer);
                    runtime.runFrame();
                    runtime.saveScreenshot(path);
                    engine::Director::getInstance()->setRenderer(nullptr);
                };
                StageResult result;
                playStage([&runtime] { runtime.runFrame(); }, mode, difficulty, stage, s, PlayStyle{aims, lookAhead},
                          path.empty() ? std::function<void()>() : takePicture, result);
                result.seed = s;
                totalShots += result.shots;
                return result;
            };
            // The K seeds, then more until one clears (a fossil stage: until one clears, its figure is not tuned).
            const int k = mode == GameMode::Fossil ? 1 : seeds;
            for (int attempt = 0; attempt < std::max(attempts, k); ++attempt) {
                const unsigned s = seed + static_cast<unsigned>(attempt);
                char picture[80] = "";
                if (!shotsDir.empty()) {
                    std::snprintf(picture, sizeof picture, "/%s_%02d_seed%u.png", solverDifficultyName(mode, difficulty), stage, s);
                }
                row.planned.push_back(play(s, true, shotsDir.empty() ? "" : shotsDir + picture));
                const bool anyCleared = std::any_of(row.planned.begin(), row.planned.end(),
                                                    [](const StageResult& r) { return r.cleared; });
                if (attempt + 1 >= k && anyCleared) break;
            }
            if (greedyToo && mode == GameMode::Puzzle) {
                for (int g = 0; g < greedySeeds; ++g) row.greedy.push_back(play(seed + static_cast<unsigned>(g), false, ""));
            }
            row.figure = difficultyOf(row.planned, k, row.greedy);
            char name[40];
            std::snprintf(name, sizeof name, "%s_stage_%02d", solverDifficultyName(mode, difficulty), stage);
            row.name = name;
            std::printf("%-16s %-8s shots %5.1f  stomps %4.1f  plays %d  greedy %-12s  narrow %.2f  pressure %.2f  "
                        "planning %.2f  luck %.2f  difficulty %5.1f\n",
                        name, row.figure.cleared ? "cleared" : "LOST", row.figure.shots, row.figure.stomps,
                        static_cast<int>(row.planned.size()), greedyCell(row).c_str(), row.figure.narrowness,
                        row.figure.pressure, row.figure.planning, row.figure.luck, row.figure.figure);
            std::fflush(stdout);
            results.push_back(row);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    int uncleared = 0, unexpected = 0;
    std::string table =
        "| stage | cleared | shots | stomps survived | plays cleared | greedy | narrowness | length | pressure | "
        "planning | luck | difficulty |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Row& r : results) {
        const DifficultyFigure& f = r.figure;
        const bool known = knownUnclearable.count(r.name) > 0;
        if (!f.cleared) ++uncleared;
        if (f.cleared == known) {
            ++unexpected;
            std::fprintf(stderr, "pellomar_solver: %s %s\n", r.name.c_str(),
                         known ? "is cleared now: take it off the list of stages to redraw"
                               : "cannot be cleared");
        }
        const int won = static_cast<int>(std::count_if(r.planned.begin(), r.planned.end(),
                                                       [](const StageResult& p) { return p.cleared; }));
        char row[320];
        std::snprintf(row, sizeof row, "| %s | %s | %.1f | %.1f | %d/%d | %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f |\n",
                      r.name.c_str(), f.cleared ? "yes" : "no", f.shots, f.stomps, won,
                      static_cast<int>(r.planned.size()), greedyCell(r).c_str(), f.narrowness, f.length, f.pressure,
                      f.planning, f.luck, f.figure);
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
    engine::Director::getInstance()->setRenderer(renderer);
    engine::Director::reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return unexpected == 0 ? 0 : 1;
}
