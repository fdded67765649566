#include "host/GameEnding.h"

#include "state/PlayedGame.h"

namespace host {

bool endRunningGame(bool cleared, double score, std::string& error) {
    PlayedGame* game = PlayedGame::running();
    if (game == nullptr) {
        error = "end-game needs a running game scene";
        return false;
    }
    game->showScore(score);
    game->endGame(cleared);
    return true;
}

}  // namespace host
