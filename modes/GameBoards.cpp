/*
 * Maps a game mode to its scene by handing each of the four modes to that scene's own factory.
 */
#include "modes/GameBoards.h"

#include "modes/FossilGameScene.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"

namespace GameBoards {

// The range test relies on Endless and Fossil being the enum's outer modes.
bool isBuilt(GameMode mode) { return mode >= GameMode::Endless && mode <= GameMode::Fossil; }

engine::Scene* createGameScene(GameMode mode) {
    switch (mode) {
        case GameMode::Endless: return GameScene::createSceneWithoutTitle();
        case GameMode::Puzzle: return PuzzleGameScene::createSceneWithoutTitle();
        case GameMode::TimeTrial: return TimeTrialGameScene::createSceneWithoutTitle();
        case GameMode::Fossil: return FossilGameScene::createSceneWithoutTitle();
    }
    // Reached only by a value outside the four cases.
    return nullptr;
}

}  // namespace GameBoards
