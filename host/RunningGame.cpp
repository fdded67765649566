#include "host/RunningGame.h"

#include "board/BoardLayer.h"
#include "modes/BoardScene.h"
#include "state/PlayedGame.h"

namespace host {

RunningGame RunningGame::of(const engine::Scene* scene) {
    RunningGame running;
    // A scene holding a game is that game's contract; its board, whatever the mode, is the shared core at the
    // game frame's board tag.
    auto* game = dynamic_cast<const PlayedGame*>(scene);
    if (game == nullptr) return running;
    running.game = game;
    running.score = game->result().shown;
    running.board = dynamic_cast<const BoardLayer*>(scene->getChildByTag(BoardScene::kBoardTag));
    return running;
}

}  // namespace host
