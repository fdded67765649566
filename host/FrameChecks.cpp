/*
 * Walks the scene tree and the board's egg list after a frame, fills a FrameFacts and hands it to
 * the FrameRules kept in the object. gather only reads the scene and keeps nothing, while
 * afterFrame feeds rules that remember scores from one frame to the next, so frames must be passed
 * in the order they ran. Node counts and the stored best are taken for any scene; the egg facts
 * need a running game with a board.
 */
#include "host/FrameChecks.h"

#include <cstdio>
#include <cstdlib>

#include "state/GameManager.h"
#include "board/BallSprite.h"
#include "board/BoardLayer.h"
#include "engine/Scene.h"
#include "host/RunningGame.h"

namespace host {

namespace {

// Stride of bestSlot; FrameRules ignores slots outside its own table of 12.
constexpr int kDifficulties = 3;

// Counts the node itself, then recurses, so the totals cover the whole tree below the scene.
void countNodes(const engine::Node* node, FrameFacts& facts) {
    ++facts.nodes;
    facts.runningActions += node->getNumberOfRunningActions();
    for (const engine::Node* child : node->getChildren()) countNodes(child, facts);
}

std::string describe(const BoardEgg& egg) {
    const engine::Vec2 at = egg.eggPosition();
    char out[96];
    std::snprintf(out, sizeof out, "kind %d at row %d column %d (%.1f, %.1f)", static_cast<int>(egg.getBallColor()),
                  egg.row(), egg.column(), static_cast<double>(at.x), static_cast<double>(at.y));
    return out;
}

void noteStray(FrameFacts& facts, const BoardEgg& egg) {
    // Later strays leave the text alone, since describe never returns an empty string.
    if (facts.firstStray.empty()) facts.firstStray = describe(egg);
}

// The field the wall may fill: between the outer columns with an egg's width to spare, and above the
// board's bottom edge (a wall may reach far above the screen).
bool insideField(const BoardEgg& egg, const GridGeometry& grid) {
    const engine::Vec2 at = egg.eggPosition();
    // With left 0, right 320 and an egg width of 32, x may run from -32 to 352; y has a lower
    // limit only.
    return at.x >= grid.left - grid.eggWidth && at.x <= grid.right + grid.eggWidth && at.y >= -grid.rowPitch;
}

void gatherBoard(const BoardLayer& board, FrameFacts& facts) {
    facts.hasBoard = true;
    const BoardList& list = board.core().list();
    const GridGeometry& grid = board.core().geometry();
    for (const BoardEgg* egg : list.eggs()) {
        auto* node = dynamic_cast<const engine::Node*>(egg);
        // An egg that is no engine node has no parent to compare and is passed over.
        if (node != nullptr && node->getParent() != &board) {
            ++facts.listEggsOffBoard;
            noteStray(facts, *egg);
        }
    }
    for (const BoardEgg* egg : list.eggs()) {
        if (grid.eggWidth > 0.f && !insideField(*egg, grid)) {
            ++facts.eggsOutsideField;
            noteStray(facts, *egg);
        }
    }
    // The slingshot's eggs are children of the board without being on its list, so they are
    // excused below; a null entry matches nothing, as egg is not null by then.
    const BallSprite* sling[] = {board.getActiveBall(), board.getNextBall(), board.getLoadedCopy()};
    for (const engine::Node* child : board.getChildren()) {
        auto* egg = dynamic_cast<const BallSprite*>(child);
        if (egg == nullptr || list.contains(egg)) continue;
        if (egg == sling[0] || egg == sling[1] || egg == sling[2]) continue;
        // An egg leaving the wall (breaking, falling, hatching) is always on its way out by an action; one that
        // has fallen below the board (the fossil stage's anchor, kept to the end) has left the field.
        if (egg->getNumberOfRunningActions() > 0 || egg->getIsShooting()) continue;
        if (grid.eggWidth > 0.f && !insideField(*egg, grid)) continue;
        ++facts.restingEggsOffList;
        noteStray(facts, *egg);
    }
}

void gatherBest(FrameFacts& facts) {
    GameManager* manager = GameManager::getInstance();
    const GameMode mode = manager->getGameMode();
    const EndlessMode difficulty = manager->getCurrentDifficulty();
    // Mode 2 with difficulty 1 gives 2 * 3 + 1 = 7.
    facts.bestSlot = static_cast<int>(mode) * kDifficulties + static_cast<int>(difficulty);
    facts.storedBest = manager->getBestScoreForMode(mode, difficulty);
    facts.lowerBestIsBetter = mode == GameMode::TimeTrial;
}

}  // namespace

FrameFacts FrameChecks::gather(const engine::Scene* scene) {
    FrameFacts facts;
    // The default facts break no rule, but their null game makes FrameRules forget the score it
    // held.
    if (scene == nullptr) return facts;
    countNodes(scene, facts);
    const RunningGame game = RunningGame::of(scene);
    // A game without a score is reported as no game, so its first score later starts a fresh
    // comparison.
    facts.game = game.score ? game.game : nullptr;
    facts.score = game.score;
    if (game.board != nullptr) gatherBoard(*game.board, facts);
    gatherBest(facts);
    return facts;
}

void FrameChecks::afterFrame(const engine::Scene* scene, uint64_t frame) {
    if constexpr (!kEnabled) return;
    if (std::optional<BrokenRule> broken = rules_.check(gather(scene))) {
        std::fprintf(stderr, "pellomar: frame %llu broke the rule %s: %s\n", static_cast<unsigned long long>(frame),
                     broken->name.c_str(), broken->detail.c_str());
        // abort need not flush open streams, so the message is pushed out first.
        std::fflush(stderr);
        std::abort();
    }
}

}  // namespace host
