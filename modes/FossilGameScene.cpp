#include "modes/FossilGameScene.h"

#include <algorithm>
#include <cstdio>

#include "app/GameManager.h"
#include "app/RKMachine.h"
#include "board/BoardLayer.h"
#include "modes/FossilGameLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "screens/FossilCollections.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"

FossilGameScene* FossilGameScene::createSceneWithoutTitle() { return createWithBoard(FossilGameLayer::create()); }

FossilGameScene* FossilGameScene::createWithBoard(BoardLayer* board) { return engine::createRef<FossilGameScene>(board); }

std::string FossilGameScene::captionName(GameMode mode, int difficulty) {
    if (mode == GameMode::Fossil) return difficulty == 0 ? "STRATEGIC" : "PANIC";
    return difficultyName(difficulty);
}

bool FossilGameScene::init(BoardLayer* board) {
    if (!engine::Scene::init()) return false;
    setName("FossilGameScene");
    score_ = 0;
    HudStyle style;
    style.backgroundTag = 1;
    style.menuTag = 16;
    style.scoreTag = 17;
    style.captionTag = 5;
    style.endingTag = 20;
    style.pauseTag = 22;
    style.captionSpacing = -9.f;
    style.scaledBoard = true;
    style.enterEvent = "FossilGameScene_Enter";
    GameManager* game = GameManager::getInstance();
    const EndlessMode difficulty = game->getCurrentDifficulty();
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s\nRound: %d", captionName(game->getGameMode(), toInt(difficulty)).c_str(),
                  game->GetCurrentFossilStage(difficulty));
    return initFrame(board, style, caption);
}

FossilGameLayer* FossilGameScene::getPuzzleGameLayer() const { return dynamic_cast<FossilGameLayer*>(getBoardNode()); }

void FossilGameScene::updateScore(int score) {
    score_ = score;
    setScoreText(std::to_string(score));
}

void FossilGameScene::onGameEnd(bool cleared) {
    SystemHelper::FireBaseManager::LogEvent("FossilGameScene_GameEnd");
    GameManager* game = GameManager::getInstance();
    const int stage = game->GetCurrentFossilStage(game->getCurrentDifficulty());
    const std::string board = game->getCurrentLeaderBoardNameByCurrentMode();
    SystemHelper::SocialManager::submitScoreToGameService(board.c_str(), static_cast<float>(stage));
    if (cleared) {
        SystemHelper::FireBaseManager::LogEvent("Fossil_Clear");
        // No results: the gallery reveals the fragment just won.
        FossilCollections* gallery = FossilCollections::create();
        if (gallery == nullptr) return;
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        gallery->setPosition(visible.width * 0.5f, visible.height * 0.5f);
        addChild(gallery, kGalleryTag, kGalleryTag);
        gallery->lockDifficutly(stage);
        return;
    }
    SystemHelper::FireBaseManager::LogEvent("Fossil_GameOver");
    showEnding(false, 1.5f * std::min(RKMachine::getDeviceScale(), 1.f));
}
