/*
 * Builds the endless scene: init creates the board, captions it with the current difficulty and
 * hands both to the common frame, with a style limited to the lost ending.
 */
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
    GameLayer* board = GameLayer::create();
    const int difficulty = toInt(GameManager::getInstance()->getCurrentDifficulty());
    HudStyle style;
    style.endings = HudStyle::Endings::LostOnly;
    return initFrame(board, style, "Endless\n" + difficultyName(difficulty));
}

// Null when the board node is not a GameLayer.
GameLayer* GameScene::getGameLayer() const { return dynamic_cast<GameLayer*>(getBoardNode()); }
