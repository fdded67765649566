// Figures of the egg board: the endless board's frame step on a full wall, one big landing on the time trial's
// board size, how that landing grows with the board, and the memory of ten minutes of endless play.
//
//   build/bin/board_bench                       all of them
//   build/bin/board_bench --benchmark_filter=Landing

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "app/GameManager.h"
#include "board/BallSprite.h"
#include "board/BoardCore.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "modes/GameLayer.h"
#include "modes/GameScene.h"

namespace {

using bench::startEngine;

// The endless board with its wall replaced for the figures.
class BenchBoard : public GameLayer {
public:
    static BenchBoard* create() { return engine::createRef<BenchBoard>(); }
    // `rows` full rows from `bottom` up, kinds cycling so that groups stay small.
    void fillRows(int bottom, int rows) {
        for (BoardEgg* egg : std::vector<BoardEgg*>(core_.list().eggs())) {
            core_.list().remove(egg);
            static_cast<BallSprite*>(egg)->removeFromParent();
        }
        const GridGeometry& g = core_.geometry();
        int n = 0;
        for (int r = bottom; r < bottom + rows; ++r) {
            const float addition = r % 2 == 0 ? g.halfShift() : 0.f;
            for (int c = 0; c < (r % 2 == 0 ? 8 : 9); ++c) {
                addWallEgg((n++ / 2) % 3, {g.columnX(c, addition), static_cast<float>(r) * g.rowPitch}, addition, 30 - r);
            }
        }
        core_.snapAllBallsToGrid();
    }
    void startRising() {
        started_ = true;
        wallRising_ = true;
    }
    void launchActive() {
        activeBall_->setPosition(restPoint_);
        activeBall_->startMove({0.1f, 1.f}, 0.f, 0.f);
    }
};

void BM_EndlessFrameStepFullWall(benchmark::State& state) {
    startEngine();
    BenchBoard* board = BenchBoard::create();
    engine::Director::getInstance()->getRunningScene()->addChild(board);
    board->fillRows(8, 27);
    board->startRising();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 6 == 0) board->launchActive();  // always in flight below the wall
        board->update(1.f / 60.f);
    }
    state.counters["eggs"] = static_cast<double>(board->core().list().size());
    board->removeFromParent();
}
BENCHMARK(BM_EndlessFrameStepFullWall)->Unit(benchmark::kMicrosecond);

// --- One landing on a wall of plain eggs ---------------------------------------------------------------

class CeilingRules : public BoardRules {
public:
    explicit CeilingRules(int row) : row_(row) {}
    int ceilingRow() const override { return row_; }

private:
    int row_;
};

// A wall of `total` eggs: the held part on top, a red group of total × 30 / 500 under it (whole rows, so it
// separates what is above from what is below) and total × 150 / 500 eggs hanging from the group alone.
struct LandingBoard {
    std::unique_ptr<BoardCore> core;
    std::vector<std::unique_ptr<PlainEgg>> eggs;
    PlainEgg* shot = nullptr;

    explicit LandingBoard(int total) {
        const int group = total * 30 / 500;
        const int hanging = total * 150 / 500;
        const int held = total - group - hanging;
        // Count rows from the bottom: hanging rows, the group's rows, the held rows.
        auto rowsFor = [](int eggsWanted, int firstRow) {
            int rows = 0, n = 0;
            while (n < eggsWanted) n += (firstRow + rows++) % 2 == 0 ? 8 : 9;
            return rows;
        };
        const int bottom = 2;
        const int hangingRows = rowsFor(hanging, bottom);
        const int groupRows = rowsFor(group, bottom + hangingRows);
        const int heldRows = rowsFor(held, bottom + hangingRows + groupRows);
        const int top = bottom + hangingRows + groupRows + heldRows - 1;
        core = std::make_unique<BoardCore>(std::make_unique<CeilingRules>(top));
        GridGeometry& g = core->geometry();
        g.eggWidth = 40.f;
        g.rowPitch = 36.f;
        g.left = 27.5f;
        g.right = 347.5f;
        // List order as a wall is built: the highest rows first.
        int placedHeld = 0, placedGroup = 0, placedHanging = 0;
        for (int r = top; r >= bottom; --r) {
            const int cells = r % 2 == 0 ? 8 : 9;
            const float addition = r % 2 == 0 ? g.halfShift() : 0.f;
            for (int c = 0; c < cells; ++c) {
                BallColor kind;
                if (r >= bottom + hangingRows + groupRows) {
                    if (placedHeld++ >= held) continue;
                    kind = BallKind::Blue;
                } else if (r >= bottom + hangingRows) {
                    if (placedGroup >= group) continue;
                    ++placedGroup;
                    kind = BallKind::Red;
                } else {
                    if (placedHanging++ >= hanging) continue;
                    kind = BallKind::Green;
                }
                auto egg = std::make_unique<PlainEgg>(kind, engine::Vec2(g.columnX(c, addition), r * g.rowPitch));
                egg->setAddition(addition);
                egg->setMatrixIndex({static_cast<float>(c), static_cast<float>(r)});
                eggs.push_back(std::move(egg));
            }
        }
        for (auto& egg : eggs) core->list().append(egg.get());
        // The landed egg: the last red, appended as the landing does.
        for (auto& egg : eggs) {
            if (egg->getBallColor() == BallKind::Red) shot = egg.get();
        }
        core->list().remove(shot);
        core->list().append(shot);
    }

    // The landing's searches and removals; returns broken + fallen.
    size_t land() {
        std::vector<BoardEgg*> group = core->getListCluster(*shot, true, true);
        for (BoardEgg* egg : group) core->list().remove(egg);
        std::vector<BoardEgg*> floating = core->getListFloatingBalls();
        for (BoardEgg* egg : floating) core->list().remove(egg);
        return group.size() * 1000 + floating.size();
    }
};

void BM_Landing(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    size_t outcome = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<LandingBoard>(total);
        state.ResumeTiming();
        outcome = board->land();
        benchmark::DoNotOptimize(outcome);
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.counters["broken"] = static_cast<double>(outcome / 1000);
    state.counters["fallen"] = static_cast<double>(outcome % 1000);
}
BENCHMARK(BM_Landing)->Arg(125)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// --- Ten minutes of endless play ------------------------------------------------------------------------

void BM_EndlessTenMinutesPeakMemory(benchmark::State& state) {
    startEngine();
    engine::Director* director = engine::Director::getInstance();
    int games = 0, shots = 0;
    for (auto _ : state) {
        std::srand(7);
        GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
        director->replaceScene(GameScene::createSceneWithoutTitle());
        director->mainLoop();
        games = 1;
        for (int frame = 0; frame < 60 * 600; ++frame) {
            auto* game = dynamic_cast<GameScene*>(director->getRunningScene());
            if (game != nullptr && game->getEndingLayer() != nullptr && frame % 60 == 0) {
                director->replaceScene(GameScene::createSceneWithoutTitle());  // retry
                ++games;
            }
            if (frame % 90 == 0) {  // a shot every 1.5 s, sweeping across the wall
                const float x = 40.f + static_cast<float>((frame / 90 * 53) % 300);
                director->queueTouch(0, 0, {x, 500.f});
                director->queueTouch(2, 0, {x, 500.f});
                ++shots;
            }
            director->mainLoop();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["games"] = games;
    state.counters["shots"] = shots;
}
BENCHMARK(BM_EndlessTenMinutesPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
