// Figures of the egg board: the endless board's frame step on a full wall, one big landing on the time trial's
// board size (its searches alone at three sizes, to see how they grow, and the whole landing on the board's
// nodes), and the desktop program's peak memory through ten minutes of endless play.
//
//   build/release/bin/board_bench                       all of them
//   build/release/bin/board_bench --benchmark_filter=Landing

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "ProgramRun.h"
#include "board/BallSprite.h"
#include "board/BoardCore.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "modes/GameLayer.h"

namespace {

using bench::startEngine;

// --- Ten minutes of endless play ------------------------------------------------------------------------

// The desktop program next to this binary, run headless through ten simulated minutes of the endless game:
// a shot every 1.5 s sweeping across the wall, and every fourth tap where the results' retry button stands,
// so a lost game is played again. The figure is the program's own peak resident memory. A child's peak
// counts the pages it was forked with, so this runs first, while this process is small (its own peak at the
// fork is the second counter).
void BM_EndlessTenMinutesProgramPeakMemory(benchmark::State& state) {
    const std::string scratch = bench::makeScratch();
    bench::writeTenMinutesOfPlay(scratch + "/ten.txt");
    long peakKilobytes = 0;
    int games = 0;
    for (auto _ : state) {
        const bench::ProgramCost cost =
            bench::runProgram({"--headless", "--start", "game", "--mode", "0", "--difficulty", "0", "--seed", "7",
                               "--data", scratch + "/data", "--script", scratch + "/ten.txt", "--log-calls",
                               scratch + "/calls.txt"});
        if (!cost.ran) {
            state.SkipWithError(("cannot run " + bench::programBesideMe()).c_str());
            break;
        }
        peakKilobytes = cost.peakKilobytes;
        std::ifstream calls(scratch + "/calls.txt");
        std::string line;
        games = 0;
        while (std::getline(calls, line)) {
            if (line.find("\"submitLeaderBoard\"") != std::string::npos) ++games;
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    state.counters["forked_from_MB"] = static_cast<double>(own.ru_maxrss) / 1024.0;
    state.counters["games_ended"] = games;
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
}
BENCHMARK(BM_EndlessTenMinutesProgramPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Walls for the figures ---------------------------------------------------------------------------

class CeilingRules : public BoardRules {
public:
    explicit CeilingRules(int row) : row_(row) {}
    int ceilingRow() const override { return row_; }

private:
    int row_;
};

// A wall of `total` eggs: the held part on top, a red group of total × 30 / 500 under it (whole rows, so it
// separates what is above from what is below) and total × 150 / 500 eggs hanging from the group alone,
// listed as a wall is built: the highest rows first. The last red is the landed egg.
struct WallCell {
    BallColor kind;
    int column, row;
    float addition;
};
struct LandingWall {
    std::vector<WallCell> cells;
    int top = 0;
};
LandingWall landingWall(int total, int bottom, const GridGeometry& g) {
    const int group = total * 30 / 500;
    const int hanging = total * 150 / 500;
    const int held = total - group - hanging;
    auto cellsOf = [](int row) { return (row % 2 + 2) % 2 == 0 ? 8 : 9; };
    // Count rows from the bottom: hanging rows, the group's rows, the held rows.
    auto rowsFor = [&](int eggsWanted, int firstRow) {
        int rows = 0, n = 0;
        while (n < eggsWanted) n += cellsOf(firstRow + rows++);
        return rows;
    };
    const int hangingRows = rowsFor(hanging, bottom);
    const int groupRows = rowsFor(group, bottom + hangingRows);
    const int heldRows = rowsFor(held, bottom + hangingRows + groupRows);
    LandingWall wall;
    wall.top = bottom + hangingRows + groupRows + heldRows - 1;
    int placedHeld = 0, placedGroup = 0, placedHanging = 0;
    for (int r = wall.top; r >= bottom; --r) {
        const float addition = cellsOf(r) == 8 ? g.halfShift() : 0.f;
        for (int c = 0; c < cellsOf(r); ++c) {
            BallColor kind;
            if (r >= bottom + hangingRows + groupRows) {
                if (placedHeld++ >= held) continue;
                kind = BallKind::Blue;
            } else if (r >= bottom + hangingRows) {
                if (placedGroup++ >= group) continue;
                kind = BallKind::Red;
            } else {
                if (placedHanging++ >= hanging) continue;
                kind = BallKind::Green;
            }
            wall.cells.push_back({kind, c, r, addition});
        }
    }
    // The landed egg goes last, as the landing appends it.
    for (size_t i = wall.cells.size(); i-- > 0;) {
        if (wall.cells[i].kind != BallKind::Red) continue;
        std::rotate(wall.cells.begin() + static_cast<long>(i), wall.cells.begin() + static_cast<long>(i) + 1,
                    wall.cells.end());
        break;
    }
    return wall;
}

// The endless board with its wall replaced for the figures.
class BenchBoard : public GameLayer {
public:
    static BenchBoard* create() { return engine::createRef<BenchBoard>(); }
    void clearWall() {
        for (BoardEgg* egg : std::vector<BoardEgg*>(core().list().eggs())) {
            core().list().remove(egg);
            static_cast<BallSprite*>(egg)->removeFromParent();
        }
    }
    // `rows` full rows from `bottom` up, kinds cycling so that groups stay small.
    void fillRows(int bottom, int rows) {
        clearWall();
        const GridGeometry& g = core().geometry();
        int n = 0;
        for (int r = bottom; r < bottom + rows; ++r) {
            const float addition = r % 2 == 0 ? g.halfShift() : 0.f;
            for (int c = 0; c < (r % 2 == 0 ? 8 : 9); ++c) {
                addWallEgg((n++ / 2) % 3, {g.columnX(c, addition), static_cast<float>(r) * g.rowPitch}, addition, 30 - r);
            }
        }
        core().snapAllBallsToGrid();
    }
    // The landing wall of `total` egg nodes, its last red in the slingshot's place: the next landing is its.
    void loadLandingWall(int total) {
        clearWall();
        const GridGeometry& g = core().geometry();
        // The group's rows stay under the ceiling row (21), the held part crosses it.
        const LandingWall wall = landingWall(total, -2, g);
        for (size_t i = 0; i + 1 < wall.cells.size(); ++i) {
            const WallCell& cell = wall.cells[i];
            addWallEgg(cell.kind, {g.columnX(cell.column, cell.addition), static_cast<float>(cell.row) * g.rowPitch},
                       cell.addition, 30 - cell.row);
        }
        core().snapAllBallsToGrid();
        const WallCell& landed = wall.cells.back();
        BallSprite* shot = getActiveBall();
        shot->setNewType(landed.kind);
        shot->setPosition(g.columnX(landed.column, landed.addition), static_cast<float>(landed.row) * g.rowPitch);
        shot->setAddition(landed.addition);
        shot->setMatrixIndex({static_cast<float>(landed.column), static_cast<float>(landed.row)});
    }
    void startRising() {
        markStarted();
        landing().setWallRising(true);
    }
    void launchActive() {
        getActiveBall()->setPosition(getRestPoint());
        getActiveBall()->startMove({0.1f, 1.f}, 0.f, 0.f);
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

// --- One landing -------------------------------------------------------------------------------------

// The searches alone, on plain eggs, with the ceiling at the wall's top row (the held part is walked whole).
struct LandingBoard {
    std::unique_ptr<BoardCore> core;
    std::vector<std::unique_ptr<PlainEgg>> eggs;
    PlainEgg* shot = nullptr;

    explicit LandingBoard(int total) {
        GridGeometry g;
        g.eggWidth = 40.f;
        g.rowPitch = 36.f;
        g.left = 27.5f;
        g.right = 347.5f;
        const LandingWall wall = landingWall(total, 2, g);
        core = std::make_unique<BoardCore>(std::make_unique<CeilingRules>(wall.top));
        core->geometry() = g;
        for (const WallCell& cell : wall.cells) {
            auto egg = std::make_unique<PlainEgg>(
                cell.kind, engine::Vec2(g.columnX(cell.column, cell.addition), static_cast<float>(cell.row) * g.rowPitch));
            egg->setAddition(cell.addition);
            egg->setMatrixIndex({static_cast<float>(cell.column), static_cast<float>(cell.row)});
            core->list().append(egg.get());
            eggs.push_back(std::move(egg));
        }
        shot = eggs.back().get();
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

// The whole landing on the endless board's nodes: the searches, 30 explosions and breaking eggs, 150 falls,
// the points label and the next egg in the slingshot.
void BM_LandingOnTheBoard(benchmark::State& state) {
    startEngine();
    const int total = static_cast<int>(state.range(0));
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchBoard* board = BenchBoard::create();
        scene->addChild(board);
        board->loadLandingWall(total);
        state.ResumeTiming();
        board->snapActiveBall();
        state.PauseTiming();
        left = board->core().list().size();
        board->removeFromParent();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["left"] = static_cast<double>(left);
}
BENCHMARK(BM_LandingOnTheBoard)->Arg(500)->Unit(benchmark::kMicrosecond);


}  // namespace

BENCHMARK_MAIN();
