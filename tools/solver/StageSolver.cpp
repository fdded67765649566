// The stage solver: plays stomp-puzzle and fossil stages headless, without drawing, on the real board (its flight,
// bounces, landing, falls, stomps, bullet queue and seeded pool draws), aiming each shot with the shot
// search and a look at the next egg, until the stage is cleared or lost. Writes one table row per stage and
// exits with status 1 when a stage could not be cleared in any of its attempts.
//
//   pellomar_solver [--difficulty easy|normal|hard|puzzle|strategic|panic|fossil|all] [--stage N] [--attempts K] [--seed S]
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
#include "modes/FossilRules.h"
#include "state/GameManager.h"

int main(int argc, char** argv) {
    using Play = std::pair<GameMode, EndlessMode>;
    const Play easy{GameMode::Puzzle, EndlessMode::Easy}, normal{GameMode::Puzzle, EndlessMode::Normal},
        hard{GameMode::Puzzle, EndlessMode::Hard}, strategic{GameMode::Fossil, EndlessMode::Easy},
        panic{GameMode::Fossil, EndlessMode::Normal};
    std::vector<Play> difficulties{easy, normal, hard, strategic, panic};
    int onlyStage = 0, attempts = 4, aims = 32;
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

    // Played without drawing: the frames run, nothing is drawn.
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    engine::Director::getInstance()->setRenderer(nullptr);
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<StageResult> results;
    long totalShots = 0;
    for (const auto& [mode, difficulty] : difficulties) {
        const int count = mode == GameMode::Fossil ? FossilRules::kLastStage
                                                   : GameManager::getInstance()->getMaximumStageByDifficulty(difficulty);
        for (int stage = 1; stage <= count; ++stage) {
            if (onlyStage > 0 && stage != onlyStage) continue;
            StageResult result;
            int attempt = 0;
            for (; attempt < attempts; ++attempt) {
                const unsigned s = seed + static_cast<unsigned>(attempt);
                char picture[80] = "";
                if (!shotsDir.empty()) {
                    std::snprintf(picture, sizeof picture, "/%s_%02d_seed%u.png", solverDifficultyName(mode, difficulty), stage, s);
                }
                const std::string path = shotsDir.empty() ? "" : shotsDir + picture;
                // The last frame is drawn for its picture only.
                const auto takePicture = [&runtime, renderer, path] {
                    engine::Director::getInstance()->setRenderer(renderer);
                    runtime.runFrame();
                    runtime.saveScreenshot(path);
                    engine::Director::getInstance()->setRenderer(nullptr);
                };
                const bool cleared = playStage([&runtime] { runtime.runFrame(); }, mode, difficulty, stage, s, aims,
                                               path.empty() ? std::function<void()>() : takePicture, result);
                totalShots += result.shots;
                result.seed = s;
                if (cleared) break;
            }
            result.attempts = std::min(attempt + 1, attempts);
            char name[40];
            std::snprintf(name, sizeof name, "%s_stage_%02d", solverDifficultyName(mode, difficulty), stage);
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
    engine::Director::getInstance()->setRenderer(renderer);
    engine::Director::reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return unexpected == 0 ? 0 : 1;
}
