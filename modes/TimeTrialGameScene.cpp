#include "modes/TimeTrialGameScene.h"

#include <cstdio>

#include "board/BoardLayer.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "modes/TimeTrialGameLayer.h"
#include "services/SocialManager.h"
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
    score_ = 0.f;
    HudStyle style;
    style.scoreOffset = 0.13f;
    style.captionFont = "PoetsenOne-Regular.ttf";
    style.captionSpacing = -9.f;
    style.captionYOffset = -6.f;
    const int difficulty = toInt(GameManager::getInstance()->getCurrentDifficulty());
    if (!initFrame(board, style, "TimeTrial\n" + difficultyName(difficulty))) return false;
    caption_ = getCaptionLabel();
    return true;
}

TimeTrialGameLayer* TimeTrialGameScene::getGameLayer() const {
    return dynamic_cast<TimeTrialGameLayer*>(getBoardNode());
}

std::string TimeTrialGameScene::clockText(float seconds) {
    const int t = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t - 60 * (t / 60));
    return text;
}

void TimeTrialGameScene::updateScore(float seconds) {
    score_ = seconds;
    setScoreText(clockText(seconds));
}

void TimeTrialGameScene::updateRowToGo(int rows) {
    if (caption_ != nullptr) caption_->setString("Rows\nTo Go\n" + std::to_string(rows));
}

void TimeTrialGameScene::onGameEnd() {
    const std::string board = GameManager::getInstance()->getCurrentLeaderBoardNameByCurrentMode();
    SystemHelper::SocialManager::submitScoreToGameService(board.c_str(), static_cast<float>(static_cast<int>(score_)));
    showEnding(true, 1.5f);
}
