/*
 * Builds the scene around a fossil board and decides what follows a finished stage. Creation runs
 * through createWithBoard into init, which composes the caption from the mode, difficulty and
 * stage held by GameManager and passes it on with the HUD style. A loss goes to the common ending,
 * while a win lays the gallery over the board. The stage number is not kept here: it is read from
 * GameManager at each use, so a reader sees what is stored at that moment.
 */
#include "modes/FossilGameScene.h"

#include <cstdio>

#include "board/BoardLayer.h"
#include "engine/Director.h"
#include "modes/FossilGameLayer.h"
#include "screens/FossilCollections.h"
#include "screens/ScreenKit.h"
#include "services/FireBaseManager.h"
#include "state/GameManager.h"

FossilGameScene* FossilGameScene::createSceneWithoutTitle() { return createWithBoard(FossilGameLayer::create()); }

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
    // snprintf cuts a caption that outgrows 64 bytes, terminator included. On stage 7 of strategic
    // the text is STRATEGIC, a line break, then "Round: 7".
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s\nRound: %d", captionName(game->getGameMode(), toInt(difficulty)).c_str(),
                  game->GetCurrentFossilStage(difficulty));
    return initFrame(board, style, caption);
}

// Null when the scene was given some other kind of board, which createWithBoard permits because it
// takes a plain BoardLayer.
FossilGameLayer* FossilGameScene::getPuzzleGameLayer() const { return dynamic_cast<FossilGameLayer*>(getBoardNode()); }

float FossilGameScene::leaderboardResult() const {
    GameManager* game = GameManager::getInstance();
    return static_cast<float>(game->GetCurrentFossilStage(game->getCurrentDifficulty()));
}

void FossilGameScene::showResult(bool cleared) {
    if (cleared) {
        SystemHelper::FireBaseManager::LogEvent("Fossil_Clear");
        // No results: the gallery reveals the fragment just won.
        FossilCollections* gallery = FossilCollections::create();
        if (gallery == nullptr) return;
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        gallery->setPosition(visible.width * 0.5f, visible.height * 0.5f);
        // As large as over the fossil title: at full size its row of buttons would fall off a short screen.
        gallery->setScale(ScreenKit::cappedScale());
        addChild(gallery, kGalleryTag, kGalleryTag);
        GameManager* game = GameManager::getInstance();
        gallery->lockDifficutly(game->GetCurrentFossilStage(game->getCurrentDifficulty()));
        return;
    }
    SystemHelper::FireBaseManager::LogEvent("Fossil_GameOver");
    showEnding(false);
}
