#include "modes/GameScene.h"

#include <algorithm>

#include "modes/GameLayer.h"
#include "services/SocialManager.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

GameScene* GameScene::createSceneWithoutTitle() { return engine::createRef<GameScene>(); }

bool GameScene::init() {
    if (!engine::Scene::init()) return false;
    setName("GameScene");
    score_ = 0;
    GameLayer* board = GameLayer::create();
    const int difficulty = toInt(GameManager::getInstance()->getCurrentDifficulty());
    return initFrame(board, HudStyle{}, "Endless\n" + difficultyName(difficulty));
}

GameLayer* GameScene::getGameLayer() const { return dynamic_cast<GameLayer*>(getBoardNode()); }

void GameScene::updateScore(int score) {
    score_ = score;
    setScoreText(std::to_string(score));
}

void GameScene::onGameEnd() {
    const std::string board = GameManager::getInstance()->getCurrentLeaderBoardNameByCurrentMode();
    SystemHelper::SocialManager::submitScoreToGameService(board.c_str(), static_cast<float>(score_));
    showEnding(false, 1.5f * std::min(RKMachine::getDeviceScale(), 1.f));
}
