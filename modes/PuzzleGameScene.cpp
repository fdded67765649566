#include "modes/PuzzleGameScene.h"

#include <algorithm>
#include <cstdio>

#include "app/GameManager.h"
#include "app/RKMachine.h"
#include "board/BoardLayer.h"
#include "modes/PuzzleGameLayer.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"

namespace {
struct Milestone {
    int difficulty, level;
    const char* event;
};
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
    score_ = 0;
    HudStyle style;
    style.backgroundTag = 1;
    style.menuTag = 16;
    style.scoreTag = 17;
    style.captionTag = 5;
    style.endingTag = 20;
    style.pauseTag = 22;
    style.captionXFactor = 0.575f;
    style.scaledBoard = true;
    style.enterEvent = "PuzzleGameScene_Enter";
    GameManager* game = GameManager::getInstance();
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s\nRound: %d", difficultyName(toInt(game->getCurrentDifficulty())).c_str(),
                  game->getCurrentLevel());
    return initFrame(board, style, caption);
}

PuzzleGameLayer* PuzzleGameScene::getPuzzleGameLayer() const { return dynamic_cast<PuzzleGameLayer*>(getBoardNode()); }

void PuzzleGameScene::updateScore(int score) {
    score_ = score;
    setScoreText(std::to_string(score));
}

const char* PuzzleGameScene::milestoneEvent(int difficulty, int level) {
    for (const Milestone& m : kMilestones) {
        if (m.difficulty == difficulty && m.level == level) return m.event;
    }
    return nullptr;
}

void PuzzleGameScene::onGameEnd(bool cleared) {
    SystemHelper::FireBaseManager::LogEvent("PuzzleGameScene_GameEnd");
    GameManager* game = GameManager::getInstance();
    const std::string board = game->getCurrentLeaderBoardNameByCurrentMode();
    SystemHelper::SocialManager::submitScoreToGameService(board.c_str(), static_cast<float>(score_));
    if (const char* event = milestoneEvent(toInt(game->getCurrentDifficulty()), game->getCurrentLevel())) {
        SystemHelper::FireBaseManager::LogEvent(event);
    }
    showEnding(cleared, 1.5f * std::min(RKMachine::getDeviceScale(), 1.f));
}
