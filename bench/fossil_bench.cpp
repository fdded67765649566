// Figures of the fossil board, on the committed stage with the most eggs (its wall and the 18 rows above it):
// one frame of the panic creep, in which every egg is moved down and re-indexed, and one landing that breaks
// the stage's largest group and drops what hung from it.
//
//   cd build/release && bin/fossil_bench

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchEngine.h"
#include "StageShot.h"
#include "state/GameManager.h"
#include "board/BallSprite.h"
#include "engine/TmxMapInfo.h"
#include "modes/FossilGameLayer.h"
#include "modes/FossilRules.h"
#include "modes/PuzzleStage.h"

namespace {

constexpr float kStep = 1.f / 60.f;

// The stage file with the most eggs (0 without stage files where the engine looks).
int fullestStage() {
    static const int chosen = [] {
        int best = 0;
        size_t most = 0;
        for (int stage = 1; stage <= FossilRules::kLastStage; ++stage) {
            auto map = engine::TmxMapInfo::create(FossilRules::stageFileName(stage));
            const size_t eggs = map ? PuzzleStage::fromMap(*map).eggs.size() : 0;
            if (eggs > most) {
                most = eggs;
                best = stage;
            }
        }
        return best;
    }();
    return chosen;
}

class BenchFossil : public FossilGameLayer {
public:
    static BenchFossil* create() { return engine::createRef<BenchFossil>(); }
    // As after the intro and the first shot: the wall in its place, the clock and the creep running.
    void startPlay() {
        raiseWall(-visibleSize().height);
        core().snapAllBallsToGrid();
        markStarted();
        play_.enableInput();
        onFirstRelease();
    }
    // Every egg back up by `by` (the creep's way down, undone between timings).
    void raiseWall(float by) {
        for (BoardEgg* egg : core().list().eggs()) egg->setEggPosition(egg->eggPosition() + engine::Vec2(0.f, by));
    }
    size_t eggCount() const { return core().list().size(); }
    // The shot at the stage's largest group (outside the timing), then its landing.
    void aim() { shot_ = bench::StageShot::atLargestGroup(core(), FossilRules::kAnchoredRow); }
    void land() { shot_.land(*this); }

private:
    bench::StageShot shot_;
};

BenchFossil* freshBoard(EndlessMode difficulty) {
    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Fossil);
    game->setCurrentDifficulty(difficulty);
    game->setCurrentFossilStage(fullestStage(), difficulty);
    BenchFossil* board = BenchFossil::create();
    engine::Director::getInstance()->getRunningScene()->addChild(board);
    engine::AutoreleasePool::current().drain();
    board->startPlay();
    return board;
}

void BM_PanicCreepFrame(benchmark::State& state) {
    bench::startEngine();
    if (fullestStage() == 0) {
        state.SkipWithError("no fossil stage files where the engine looks");
        return;
    }
    BenchFossil* board = freshBoard(EndlessMode::Normal);
    const float speed = board->creep().speed();
    int frames = 0;
    for (auto _ : state) {
        board->update(kStep);
        // Put the wall back up now and then, so that it never reaches the rope and halts.
        if (++frames == 600) {
            state.PauseTiming();
            board->raiseWall(speed * kStep * static_cast<float>(frames));
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["eggs"] = static_cast<double>(board->eggCount());
    state.counters["stage"] = fullestStage();
    board->removeFromParent();
}
BENCHMARK(BM_PanicCreepFrame)->Unit(benchmark::kMicrosecond);

void BM_Landing(benchmark::State& state) {
    bench::startEngine();
    if (fullestStage() == 0) {
        state.SkipWithError("no fossil stage files where the engine looks");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        BenchFossil* board = freshBoard(EndlessMode::Easy);
        board->aim();
        state.ResumeTiming();
        board->land();
        state.PauseTiming();
        board->removeFromParent();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["stage"] = fullestStage();
}
BENCHMARK(BM_Landing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
