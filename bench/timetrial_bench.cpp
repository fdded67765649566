// Figures of the time-trial board: one landing on the full easy wall that breaks a row and drops everything
// under it (about 200 eggs), alone and with the frame after it, where the falling eggs start to move.
//
//   build/release/bin/timetrial_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchEngine.h"
#include "board/BallSprite.h"
#include "engine/Ref.h"
#include "modes/TimeTrialGameLayer.h"
#include "state/GameManager.h"

namespace {

// The easy board with its wall laid out for the figure.
class BenchTrial : public TimeTrialGameLayer {
public:
    static BenchTrial* create() { return engine::createRef<BenchTrial>(); }

    // The easy wall's 59 rows, lowered until its bottom is row −4 so that 25 rows lie under the anchor row.
    // Row 20 is red but for its first cell, where the shot lands: breaking it leaves rows −4..19 hanging.
    void layOut() {
        for (BoardEgg* egg : std::vector<BoardEgg*>(core().list().eggs())) {
            core().list().remove(egg);
            static_cast<BallSprite*>(egg)->removeFromParent();
        }
        const GridGeometry& g = core().geometry();
        int n = 0;
        for (int r = kBottom + kRows - 1; r >= kBottom; --r) {
            const float addition = r % 2 == 0 ? g.halfShift() : 0.f;
            for (int c = 0; c < (r % 2 == 0 ? 8 : 9); ++c) {
                if (r == kGroupRow && c == 0) continue;
                // Blue, green and yellow in pairs: no other group of three touches the red row.
                const BallColor kind = r == kGroupRow ? BallKind::Red : kOthers[(n++ / 2) % 3];
                BallSprite* egg = addWallEgg(kind, {g.columnX(c, addition), static_cast<float>(r) * g.rowPitch},
                                             addition, 30 - r);
                if (r == kBottom + kRows - 1 && egg != nullptr) egg->setOnTop(true);
            }
        }
        core().snapAllBallsToGrid();
    }

    // The red shot lands in the gap of row 20.
    void land() {
        const GridGeometry& g = core().geometry();
        BallSprite* egg = getActiveBall();
        egg->setNewType(BallKind::Red);
        const float addition = g.halfShift();
        egg->setPosition(g.columnX(0, addition), static_cast<float>(kGroupRow) * g.rowPitch);
        egg->setAddition(addition);
        egg->setMatrixIndex({0.f, static_cast<float>(kGroupRow)});
        snapActiveBall();
    }

    static constexpr BallColor kOthers[] = {BallKind::Green, BallKind::Blue, BallKind::Yellow};
    static constexpr int kRows = 59;
    static constexpr int kBottom = -4;
    static constexpr int kGroupRow = 20;
};

BenchTrial* freshBoard() {
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    BenchTrial* board = BenchTrial::create();
    engine::Director::getInstance()->getRunningScene()->addChild(board, 2, 2);
    board->layOut();
    board->onGameStart();
    return board;
}

void runLanding(benchmark::State& state, bool withFrame) {
    bench::startEngine();
    size_t before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchTrial* board = freshBoard();
        before = board->core().list().size();
        state.ResumeTiming();
        board->land();
        if (withFrame) engine::Director::getInstance()->mainLoop();
        state.PauseTiming();
        after = board->core().list().size();
        board->removeFromParent();
        // Without frames between the runs the pool would keep every board of every run alive.
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["eggs"] = static_cast<double>(before);
    state.counters["gone"] = static_cast<double>(before + 1 - after);  // the shot was added, then broke
}

void BM_TimeTrialLandingDrops200(benchmark::State& state) { runLanding(state, false); }
BENCHMARK(BM_TimeTrialLandingDrops200)->Unit(benchmark::kMicrosecond);

void BM_TimeTrialLandingAndNextFrame(benchmark::State& state) { runLanding(state, true); }
BENCHMARK(BM_TimeTrialLandingAndNextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
