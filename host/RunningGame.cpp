#include "host/RunningGame.h"

#include "board/BoardLayer.h"
#include "modes/BoardScene.h"
#include "modes/FossilGameScene.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"

namespace host {

namespace {

std::optional<double> shownScore(const engine::Scene* scene) {
    if (auto* endless = dynamic_cast<const GameScene*>(scene)) return endless->getScore();
    if (auto* trial = dynamic_cast<const TimeTrialGameScene*>(scene)) return trial->getScore();
    if (auto* puzzle = dynamic_cast<const PuzzleGameScene*>(scene)) return puzzle->getScore();
    if (auto* fossil = dynamic_cast<const FossilGameScene*>(scene)) return fossil->getScore();
    return std::nullopt;
}

}  // namespace

RunningGame RunningGame::of(const engine::Scene* scene) {
    RunningGame running;
    auto* frame = dynamic_cast<const BoardScene*>(scene);
    if (frame == nullptr) return running;
    running.game = frame;
    running.board = dynamic_cast<const BoardLayer*>(frame->getBoardNode());
    running.score = shownScore(scene);
    return running;
}

}  // namespace host
