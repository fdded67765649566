#include "modes/FossilGameScene.h"

#include <cstdio>

#include "board/BoardLayer.h"
#include "engine/Log.h"
#include "services/FireBaseManager.h"
#include "state/GameManager.h"

FossilGameScene* FossilGameScene::createSceneWithoutTitle() {
    engine::log("modes", "the fossil board is not built yet");
    return createWithBoard(nullptr);
}

FossilGameScene* FossilGameScene::createWithBoard(BoardLayer* board) { return engine::createRef<FossilGameScene>(board); }

std::string FossilGameScene::captionName(GameMode mode, int difficulty) {
    if (mode == GameMode::Fossil) return difficulty == 0 ? "STRATEGIC" : "PANIC";
    return difficultyName(difficulty);
}

bool FossilGameScene::init(BoardLayer* board) {
    if (!engine::Scene::init()) return false;
    setName("FossilGameScene");
    HudStyle style = HudStyle::forStages();
    style.captionSpacing = -9.f;
    style.enterEvent = "FossilGameScene_Enter";
    style.endEvent = "FossilGameScene_GameEnd";
    GameManager* game = GameManager::getInstance();
    const EndlessMode difficulty = game->getCurrentDifficulty();
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s\nRound: %d", captionName(game->getGameMode(), toInt(difficulty)).c_str(),
                  game->GetCurrentFossilStage(difficulty));
    return initFrame(board, style, caption);
}

BoardLayer* FossilGameScene::getPuzzleGameLayer() const { return dynamic_cast<BoardLayer*>(getBoardNode()); }

float FossilGameScene::leaderboardResult() const {
    GameManager* game = GameManager::getInstance();
    return static_cast<float>(game->GetCurrentFossilStage(game->getCurrentDifficulty()));
}

void FossilGameScene::showResult(bool cleared) {
    if (cleared) {
        SystemHelper::FireBaseManager::LogEvent("Fossil_Clear");
        // The gallery (with lockDifficutly(stage)) comes with the screens; until then a cleared stage shows the
        // results as cleared.
        GameManager* game = GameManager::getInstance();
        engine::log("modes", "fossil gallery not built yet: stage %d cleared", game->GetCurrentFossilStage(game->getCurrentDifficulty()));
        showEnding(true);
        return;
    }
    SystemHelper::FireBaseManager::LogEvent("Fossil_GameOver");
    showEnding(false);
}
