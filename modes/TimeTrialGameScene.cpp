/*
 * Builds the time trial's scene around a board: the factory makes the board and hands it on, and
 * init gives the shared frame a style with the clock on and the difficulty in the caption. Once
 * the frame is up, init keeps its caption label, and later row counts overwrite the text in that
 * label.
 */
#include "modes/TimeTrialGameScene.h"

#include "board/BoardLayer.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "modes/TimeTrialGameLayer.h"
#include "state/GameManager.h"

TimeTrialGameScene* TimeTrialGameScene::createSceneWithoutTitle() {
    TimeTrialGameLayer* board = TimeTrialGameLayer::create();
    if (board == nullptr) engine::log("modes", "the time-trial board could not be built");
    return createWithBoard(board);
}

TimeTrialGameScene* TimeTrialGameScene::createWithBoard(BoardLayer* board) {
    return engine::createRef<TimeTrialGameScene>(board);
}

bool TimeTrialGameScene::init(BoardLayer* board) {
    if (!engine::Scene::init()) return false;
    setName("TimeTrialGameScene");
    HudStyle style;
    style.scoreOffset = 0.13f;
    style.captionFont = "PoetsenOne-Regular.ttf";
    style.captionSpacing = -9.f;
    style.captionYOffset = -6.f;
    style.endings = HudStyle::Endings::ClearedOnly;
    style.clock = true;
    style.endingFollowsDevice = false;
    const int difficulty = toInt(GameManager::getInstance()->getCurrentDifficulty());
    if (!initFrame(board, style, "TimeTrial\n" + difficultyName(difficulty))) return false;
    // Fetched only after initFrame has succeeded. Until then caption_ is null and showRowsToGo
    // does nothing.
    caption_ = getCaptionLabel();
    return true;
}

TimeTrialGameLayer* TimeTrialGameScene::getGameLayer() const {
    // Null when the board node is missing or is another kind of board.
    return dynamic_cast<TimeTrialGameLayer*>(getBoardNode());
}

void TimeTrialGameScene::showRowsToGo(int rows) {
    if (caption_ != nullptr) caption_->setString("Rows\nTo Go\n" + std::to_string(rows));
}
