#pragma once
// The factories of the screens the scene flow leads to. The flow sits below the screens and the game scenes:
// the application hands it these factories at start.

#include "state/GameTypes.h"

namespace engine {
class Scene;
}

namespace SceneTargets {

// Gives the scene flow the factories below; the application does it once at start.
void registerWithFlow();

engine::Scene* createSplash();
engine::Scene* createSelectGameMode();
// The difficulty screen (TitleLayer) of the endless, puzzle and time-trial modes.
engine::Scene* createDifficultyTitle();
// TitleLayer::createFossilTitle.
engine::Scene* createFossilTitle();
// createSceneWithoutTitle of GameScene, PuzzleGameScene, TimeTrialGameScene or FossilGameScene.
engine::Scene* createGameScene(GameMode mode);

}  // namespace SceneTargets
