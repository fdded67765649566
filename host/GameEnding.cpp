#include "host/GameEnding.h"

#include "engine/Director.h"
#include "modes/FossilGameLayer.h"
#include "modes/FossilGameScene.h"
#include "state/PlayedGame.h"

namespace host {

namespace {
// A fossil stage ends as its board ends it: the anchor cut loose falls and clears the stage (the stored stage
// advances, the gallery reveals the fragment), or the wall is stamped flat. False without a loaded board.
bool endFossilStage(bool cleared, int points) {
    auto* scene = dynamic_cast<FossilGameScene*>(engine::Director::getInstance()->getRunningScene());
    FossilGameLayer* board = scene != nullptr ? scene->getPuzzleGameLayer() : nullptr;
    if (board == nullptr || !board->isStageLoaded() || board->isGameEnded()) return false;
    scene->showScore(points);
    board->scoreCounter().setTarget(points);
    if (cleared) {
        board->cutAnchorLoose();
    } else {
        board->gameOver();
    }
    return true;
}
}  // namespace

bool endRunningGame(bool cleared, double score, std::string& error) {
    PlayedGame* game = PlayedGame::running();
    if (game == nullptr) {
        error = "end-game needs a running game scene";
        return false;
    }
    if (endFossilStage(cleared, static_cast<int>(score))) return true;
    game->showScore(score);
    game->endGame(cleared);
    return true;
}

}  // namespace host
