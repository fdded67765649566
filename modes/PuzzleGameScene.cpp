/*
 * Puts a stage board into the HUD frame made for stages, with a caption of difficulty and round
 * read from GameManager. The board is handed in, so boards of other modes can share the scene.
 */
#include "modes/PuzzleGameScene.h"

#include <cstdio>

#include "board/BoardLayer.h"
#include "modes/PuzzleGameLayer.h"
#include "services/FireBaseManager.h"
#include "state/GameManager.h"

namespace {
struct Milestone {
    int difficulty, level;
    const char* event;
};
// `difficulty` is compared with toInt of the current difficulty, so these numbers must follow that
// order.
constexpr Milestone kMilestones[] = {
    {0, 30, "Puzzle_Clear_Easy_Stage_30"},
    {1, 20, "Puzzle_Clear_Normal_Stage_20"},
    {2, 12, "Puzzle_Clear_Hard_Stage_12"},
};
}  // namespace

PuzzleGameScene* PuzzleGameScene::createSceneWithoutTitle() { return createWithBoard(PuzzleGameLayer::create()); }

PuzzleGameScene* PuzzleGameScene::createWithBoard(BoardLayer* board) { return engine::createRef<PuzzleGameScene>(board); }

bool PuzzleGameScene::init(BoardLayer* board) {
    if (!engine::Scene::init()) return false;
    setName("PuzzleGameScene");
    HudStyle style = HudStyle::forStages();
    style.captionXFactor = 0.575f;
    style.enterEvent = "PuzzleGameScene_Enter";
    style.endEvent = "PuzzleGameScene_GameEnd";
    GameManager* game = GameManager::getInstance();
    char caption[64];
    // snprintf cuts a caption longer than 63 characters and still ends it properly, so a long
    // difficulty name cannot overrun the buffer.
    std::snprintf(caption, sizeof caption, "%s\nRound: %d", difficultyName(toInt(game->getCurrentDifficulty())).c_str(),
                  game->getCurrentLevel());
    return initFrame(board, style, caption);
}

// Null when the scene was created with a board that is not a PuzzleGameLayer.
PuzzleGameLayer* PuzzleGameScene::getPuzzleGameLayer() const { return dynamic_cast<PuzzleGameLayer*>(getBoardNode()); }

// Both numbers must match: (0, 30) gives an event, (0, 29) gives null.
const char* PuzzleGameScene::milestoneEvent(int difficulty, int level) {
    for (const Milestone& m : kMilestones) {
        if (m.difficulty == difficulty && m.level == level) return m.event;
    }
    return nullptr;
}

void PuzzleGameScene::showResult(bool cleared) {
    GameManager* game = GameManager::getInstance();
    if (const char* event = milestoneEvent(toInt(game->getCurrentDifficulty()), game->getCurrentLevel())) {
        SystemHelper::FireBaseManager::LogEvent(event);
    }
    BoardScene::showResult(cleared);
}
