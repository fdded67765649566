#include "host/GameEnding.h"

#include "engine/Director.h"
#include "modes/FossilGameLayer.h"
#include "modes/FossilGameScene.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"

namespace host {

bool endRunningGame(bool cleared, double score, std::string& error) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const int points = static_cast<int>(score);
    if (auto* endless = dynamic_cast<GameScene*>(scene)) {
        endless->updateScore(points);
        endless->onGameEnd();
    } else if (auto* puzzle = dynamic_cast<PuzzleGameScene*>(scene)) {
        puzzle->updateScore(points);
        puzzle->onGameEnd(cleared);
    } else if (auto* trial = dynamic_cast<TimeTrialGameScene*>(scene)) {
        trial->updateScore(static_cast<float>(score));
        trial->onGameEnd();
    } else if (auto* fossil = dynamic_cast<FossilGameScene*>(scene)) {
        fossil->updateScore(points);
        if (FossilGameLayer* board = fossil->getPuzzleGameLayer(); board != nullptr && board->isStageLoaded()) {
            // As the board ends a stage: the anchor cut loose falls and clears it, or the wall is stamped flat.
            board->scoreCounter().setTarget(points);
            if (cleared) {
                board->cutAnchorLoose();
            } else {
                board->gameOver();
            }
        } else {
            fossil->onGameEnd(cleared);
        }
    } else {
        error = "end-game needs a running game scene";
        return false;
    }
    return true;
}

}  // namespace host
