// Figures of the stomp-puzzle board: loading and building a stage (the map read, the eggs placed, the furniture
// and the slingshot built), and one landing on the largest stage, which breaks a group and drops what hung
// from it. The largest stage is the committed stage file with the most eggs; without stage files, a full
// 10-column stage of 17 rows written for the run.
//
//   build/release/bin/puzzle_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "app/GameManager.h"
#include "board/BallSprite.h"
#include "engine/Ref.h"
#include "engine/TmxMapInfo.h"
#include "modes/PuzzleGameLayer.h"
#include "modes/PuzzleRules.h"
#include "modes/PuzzleStage.h"

namespace fs = std::filesystem;

namespace {

struct Stage {
    EndlessMode difficulty = EndlessMode::Easy;
    int level = 1;
    size_t eggs = 0;
};

// Rows 16 down to 0 full: the top row green, every other egg red, so a red shot under the lowest egg breaks the
// whole red wall at once (the heaviest landing a stage can have).
std::string fullStage() {
    const float cellWidth = 34.f * 1.15f * 0.95f, cellHeight = 36.f * 1.15f * 0.91f;
    const float offset = static_cast<float>(static_cast<int>(static_cast<int>(cellWidth) / 2));
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" width=\"10\" "
        "height=\"18\" tilewidth=\"74\" tileheight=\"74\">\n <tileset firstgid=\"1\" source=\"stage_tiles.tsx\"/>\n"
        " <objectgroup name=\"Top\"><object id=\"1\" x=\"0\" y=\"0\"><properties><property name=\"stepFall\" "
        "type=\"int\" value=\"6\"/><property name=\"y\" value=\"0\"/></properties></object></objectgroup>\n"
        " <objectgroup name=\"Balls\">\n";
    int id = 2;
    for (int r = 16; r >= 0; --r) {
        const bool shifted = r % 2 == 0;
        for (int c = 0; c < (shifted ? 9 : 10); ++c) {
            const int kind = r == 16 ? BallKind::Green : BallKind::Red;
            const float x = 2.5f + (shifted ? offset : 0.f) + (static_cast<float>(c) + 0.5f) * cellWidth - 18.5f;
            const float y = static_cast<float>(r) * cellHeight - 37.f;
            char line[256];
            std::snprintf(line, sizeof line, "  <object id=\"%d\" gid=\"%d\" x=\"%.3f\" y=\"%.3f\">%s</object>\n", id++,
                          kind + 1, x * 2.f, (666.f - y) * 2.f,
                          shifted ? "<properties><property name=\"addition\" value=\"1\"/></properties>" : "");
            xml += line;
        }
    }
    return xml + " </objectgroup>\n</map>\n";
}

// The stage file with the most eggs; a written full stage when there are none.
Stage largestStage() {
    static const Stage chosen = [] {
        Stage best;
        GameManager* game = GameManager::getInstance();
        for (EndlessMode d : {EndlessMode::Easy, EndlessMode::Normal, EndlessMode::Hard}) {
            const int count = game->getMaximumStageByDifficulty(d);
            for (int level = 1; level <= count; ++level) {
                auto map = engine::TmxMapInfo::create(PuzzleRules::stageFileName(d, level, count));
                if (!map) continue;
                const size_t eggs = PuzzleStage::fromMap(*map).eggs.size();
                if (eggs > best.eggs) best = {d, level, eggs};
            }
        }
        if (best.eggs > 0) return best;
        const std::string tileset = engine::FileUtils::getInstance()->fullPathForFilename("stage_tiles.tsx");
        if (tileset.empty()) return best;  // no assets where the engine looks
        const fs::path folder = fs::temp_directory_path() / "pellomar-puzzle-bench";
        fs::create_directories(folder);
        fs::copy_file(tileset, folder / "stage_tiles.tsx", fs::copy_options::overwrite_existing);
        std::ofstream(folder / "easy_stage_01.tmx") << fullStage();
        engine::FileUtils::getInstance()->addSearchPath(folder.string());
        auto map = engine::TmxMapInfo::create("easy_stage_01.tmx");
        return Stage{EndlessMode::Easy, 1, map ? PuzzleStage::fromMap(*map).eggs.size() : 0};
    }();
    return chosen;
}

class BenchPuzzle : public PuzzleGameLayer {
public:
    static BenchPuzzle* create() { return engine::createRef<BenchPuzzle>(); }
    // An egg of the lowest egg's kind lands in the cell under it.
    void land() {
        const std::vector<BoardEgg*>& eggs = core_.list().eggs();
        BoardEgg* lowest = eggs.front();
        for (BoardEgg* egg : eggs) {
            if (egg->row() < lowest->row() || (egg->row() == lowest->row() && egg->column() < lowest->column())) lowest = egg;
        }
        const GridGeometry& g = core_.geometry();
        const int row = lowest->row() - 1;
        const float addition = core_.getAdditionFromBall(*lowest, row);
        const int column = g.columnOf(lowest->eggPosition().x - 1.f, addition);
        BallSprite* shot = activeBall_;
        shot->setNewType(lowest->getBallColor());
        shot->setAddition(addition);
        shot->setPosition(g.columnX(column, addition), lowest->eggPosition().y - g.rowPitch);
        shot->setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
        snapActiveBall();
    }
};

BenchPuzzle* freshBoard(const Stage& stage) {
    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Puzzle);
    game->setCurrentDifficulty(stage.difficulty);
    game->setCurrentLevel(stage.level);
    return BenchPuzzle::create();
}

void labelStage(benchmark::State& state, const Stage& stage) {
    state.counters["eggs"] = static_cast<double>(stage.eggs);
    state.SetLabel(PuzzleRules::stageFileName(stage.difficulty, stage.level,
                                              GameManager::getInstance()->getMaximumStageByDifficulty(stage.difficulty)));
}

void BM_PuzzleLoadAndBuildStage(benchmark::State& state) {
    bench::startEngine();
    const Stage stage = largestStage();
    if (stage.eggs == 0) {
        state.SkipWithError("no stage found: run it from its build folder");
        return;
    }
    for (auto _ : state) {
        BenchPuzzle* board = freshBoard(stage);
        benchmark::DoNotOptimize(board);
        state.PauseTiming();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    labelStage(state, stage);
}
BENCHMARK(BM_PuzzleLoadAndBuildStage)->Unit(benchmark::kMicrosecond);

void BM_PuzzleLandingOnTheLargestStage(benchmark::State& state) {
    bench::startEngine();
    const Stage stage = largestStage();
    if (stage.eggs == 0) {
        state.SkipWithError("no stage found: run it from its build folder");
        return;
    }
    size_t before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchPuzzle* board = freshBoard(stage);
        engine::Director::getInstance()->getRunningScene()->addChild(board, 2, 2);
        before = board->core().list().size();
        state.ResumeTiming();
        board->land();
        state.PauseTiming();
        after = board->core().list().size();
        board->removeFromParent();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    labelStage(state, stage);
    state.counters["gone"] = static_cast<double>(before + 1 - after);
}
BENCHMARK(BM_PuzzleLandingOnTheLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
