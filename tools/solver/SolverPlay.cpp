#include "solver/SolverPlay.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "board/BallSprite.h"
#include "board/ShotSearch.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "modes/PuzzleGameLayer.h"
#include "modes/BoardScene.h"
#include "modes/FossilGameLayer.h"
#include "modes/FossilRules.h"
#include "modes/PuzzleShotField.h"
#include "state/GameManager.h"
#include "state/SceneFlow.h"

using engine::Vec2;

namespace {

// What the stage asks: a stomp puzzle is cleared when only stones are left; a fossil stage when its anchor
// (the one fossil egg) has left the wall, and there every egg, stones too, can break.
bool freeingAnchor = false;

int breakableLeft(const std::vector<WallEgg>& wall) {
    if (freeingAnchor) return static_cast<int>(wall.size());
    return static_cast<int>(std::count_if(wall.begin(), wall.end(),
                                          [](const WallEgg& egg) { return egg.kind != BallKind::Stone; }));
}

bool goalReached(const std::vector<WallEgg>& wall) {
    if (!freeingAnchor) return breakableLeft(wall) == 0;
    return std::none_of(wall.begin(), wall.end(), [](const WallEgg& egg) { return egg.kind == BallKind::Fossil; });
}

// Touching pairs of one breakable kind: the groups the next eggs can break.
int touchingPairs(const std::vector<WallEgg>& wall, float reach) {
    int pairs = 0;
    const float reach2 = reach * reach;
    for (size_t i = 0; i < wall.size(); ++i) {
        if (wall[i].kind == BallKind::Stone && !freeingAnchor) continue;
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
    const bool reached = goalReached(shot.wall);
    if (reached) score += 1e5f;
    score += 25.f * static_cast<float>(touchingPairs(shot.wall, reach) - before.pairs);
    // A kind gone from the wall is gone from the pool: the eggs dealt after it all fit somewhere.
    score += 150.f * static_cast<float>(before.kinds - kindsLeft(shot.wall));
    if (!reached && shot.lowestY < safeY) score -= 5000.f + 50.f * (safeY - shot.lowestY);
    return score;
}

struct Choice {
    Vec2 aim;
    bool progress = false;  // the shot takes eggs off the wall
    int aimsTried = 0, aimsWithProgress = 0;
    int breakable = 0;       // breakable eggs on the wall before the shot
    float roomRows = 0.f;    // rows between the lowest egg's lower edge and the rope before the shot
};

Choice chooseAim(PuzzleGameLayer& board, int aimCount, bool lookAhead) {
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
    Choice choice;
    choice.breakable = before.breakable;
    const float ropeTop = board.getRope() != nullptr ? board.getRope()->getBoundingBox().getMaxY() : 0.f;
    // Keep the lowest egg's centre a row and a half above the rope, a row more when a stomp is due.
    const StompSchedule& stomps = board.stomps();
    const bool stompDue = stomps.interval() > 0 && stomps.shotsSinceStomp() + 1 >= stomps.interval();
    const float safeY = ropeTop + 0.5f * box.height + grid.rowPitch * (1.5f + (stompDue ? 1.f : 0.f));
    float lowest = 1e9f;
    for (const WallEgg& egg : wall) lowest = std::min(lowest, egg.position.y);
    choice.roomRows = wall.empty() ? 0.f : (lowest - 0.5f * box.height - ropeTop) / grid.rowPitch;

    const BallColor kind = ball->getBallColor();
    const BallColor nextKind = board.getNextBall() != nullptr ? board.getNextBall()->getBallColor() : kind;
    std::vector<std::pair<float, ShotOutcome>> first;
    for (const Vec2& aim : ShotSearch::spreadAims(aimCount)) {
        ShotOutcome out = search.tryShot(from, kind, aim, true);
        const float score = scoreForClear(out, before, safeY, reach);
        ++choice.aimsTried;
        if (out.landed && !out.voidShot && breakableLeft(out.wall) < before.breakable + 1) ++choice.aimsWithProgress;
        first.emplace_back(score, std::move(out));
    }
    std::stable_sort(first.begin(), first.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The best few are looked at with the next egg too (none by a greedy player).
    const size_t kLookAhead = lookAhead ? 8 : 1;
    float bestTotal = -1e9f;
    size_t best = 0;
    for (size_t i = 0; i < std::min(kLookAhead, first.size()); ++i) {
        const ShotOutcome& out = first[i].second;
        float next = 0.f;
        const WallFigures after = WallFigures::of(out.wall, reach);
        if (lookAhead && !goalReached(out.wall) && out.landed && !out.voidShot) {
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

// Takes the last play's scene off before the next play is seeded. A replaced scene leaves only at the end of the
// next frame, and until then it runs on: a lost board's shake, for one, draws from the game's random source, so a
// stage played after a loss would start two draws further on than the same stage played first.
void leavePreviousPlay(const std::function<void()>& runFrame) {
    engine::Director* director = engine::Director::getInstance();
    const engine::RefPtr<engine::Scene> blank(engine::Scene::create());
    for (int i = 0; i < 10 && director->getRunningScene() != blank.get(); ++i) {
        director->replaceScene(blank.get());
        runFrame();
    }
}

}  // namespace

const char* solverDifficultyName(GameMode mode, EndlessMode d) {
    if (mode == GameMode::Fossil) return d == EndlessMode::Normal ? "panic" : "strategic";
    return d == EndlessMode::Hard ? "hard" : d == EndlessMode::Normal ? "normal" : "easy";
}

// Plays one stage from a fresh scene; false when it was lost or ran out of time.
bool playStage(const std::function<void()>& runFrame, GameMode mode, EndlessMode difficulty, int stage, unsigned seed,
               const PlayStyle& style, const std::function<void()>& atEnd, StageResult& r) {
    GameManager* game = GameManager::getInstance();
    leavePreviousPlay(runFrame);
    freeingAnchor = mode == GameMode::Fossil;
    game->setGameMode(mode);
    game->setCurrentDifficulty(difficulty);
    game->setCurrentScore(0);
    game->setCurrentLevel(stage);
    if (freeingAnchor) game->setCurrentFossilStage(stage, difficulty);
    engine::Random::shared().seed(seed);
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(SceneFlow::createScene(SceneTarget::GameOfCurrentMode));
    for (int i = 0; i < 5; ++i) runFrame();

    constexpr int kFrameLimit = 60 * 60 * 20;  // 20 simulated minutes
    int hardShots = 0;
    double hardness = 0.0;
    const int startTop = [&] {
        auto* scene = dynamic_cast<BoardScene*>(director->getRunningScene());
        auto* board = scene != nullptr ? dynamic_cast<PuzzleGameLayer*>(scene->getBoardNode()) : nullptr;
        return board != nullptr ? board->getTopRow() : 0;
    }();
    r = StageResult{};
    int fossilStomps = 0;
    double clockLeft = 1e9;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        auto* scene = dynamic_cast<BoardScene*>(director->getRunningScene());
        auto* board = scene != nullptr ? dynamic_cast<PuzzleGameLayer*>(scene->getBoardNode()) : nullptr;
        if (board == nullptr) {
            runFrame();
            continue;
        }
        const auto* fossil = dynamic_cast<const FossilGameLayer*>(board);
        const bool freed = fossil != nullptr && fossil->anchorRelease().isReleased();
        if (fossil != nullptr) {
            // Mama's clock filling up again is a stomp (on strategic; on panic she only warns).
            const double left = fossil->clock().left();
            if (left > clockLeft + 1.0 && !FossilRules::isPanic(difficulty)) ++fossilStomps;
            clockLeft = left;
        }
        if (board->play().isOver() || freed) {
            if (atEnd) atEnd();
            // A freed anchor is the stage won, whatever its fall still shows.
            r.cleared = freed ? board->play().ended() != StagePlay::End::Lost
                              : board->play().ended() == StagePlay::End::Cleared;
            r.stomps = fossil != nullptr ? fossilStomps : startTop - board->getTopRow();
            r.breakableLeft = r.cleared ? 0 : breakableLeft(WallEgg::copyOf(board->core().list()));
            r.seconds = frame / 60.0;
            break;
        }
        if (board->takesAim() && board->getActiveBall() != nullptr) {
            const Choice choice = chooseAim(*board, style.aims, style.lookAhead);
            if (choice.aimsTried > 0) {
                hardness += 1.0 - static_cast<double>(choice.aimsWithProgress) / choice.aimsTried;
                ++hardShots;
            }
            if (r.shots == 0) {
                r.breakableAtStart = choice.breakable;
                r.startRoom = r.leastRoom = choice.roomRows;
            }
            r.leastRoom = std::min(r.leastRoom, choice.roomRows);
            const Vec2 from = board->getActiveBall()->getPosition();
            const Vec2 pivot = board->getPivot();
            const Vec2 press(board->visibleSize().width * 0.5f, std::max(from.y, pivot.y) + 3.f * board->core().geometry().rowPitch);
            const float reach = std::max(160.f, (pivot.y + 2.f - from.y) / std::max(choice.aim.y, 0.25f));
            // On the screen, where a board drawn smaller on a short screen takes them back into its own points.
            director->queueTouch(engine::TouchPhase::Began, 0, board->convertToWorldSpace(press));
            runFrame();
            director->queueTouch(engine::TouchPhase::Ended, 0, board->convertToWorldSpace(from + choice.aim * reach));
            ++r.shots;
        }
        runFrame();
    }
    // The share of aims that take nothing off the wall, averaged over the shots.
    r.narrowness = hardShots > 0 ? hardness / hardShots : 0.0;
    return r.cleared;
}

