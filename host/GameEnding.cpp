#include "host/GameEnding.h"

#include "board/BoardLayer.h"
#include "engine/Director.h"
#include "modes/BoardScene.h"
#include "state/PlayedGame.h"

namespace host {

bool endRunningGame(bool cleared, double score, std::string& error) {
    PlayedGame* game = PlayedGame::running();
    if (game == nullptr) {
        error = "end-game needs a running game scene";
        return false;
    }
    // The board ends its game as it would in play; a scene without a board of its own ends at once.
    auto* scene = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
    auto* board = scene != nullptr ? dynamic_cast<BoardLayer*>(scene->getBoardNode()) : nullptr;
    if (board != nullptr && (board->isGameEnded() || board->endNow(cleared, score))) return true;
    game->showScore(score);
    game->endGame(cleared);
    return true;
}

}  // namespace host
