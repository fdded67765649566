#pragma once
// The factories of the screens the scene flow leads to, kept apart from the flow table so that the table
// reads as the flow alone.

#include "app/GameTypes.h"

namespace engine {
class Scene;
}

namespace SceneTargets {

engine::Scene* createSplash();
engine::Scene* createSelectGameMode();
// The difficulty screen (TitleLayer) of the endless, puzzle and time-trial modes.
engine::Scene* createDifficultyTitle();
// TitleLayer::createFossilTitle.
engine::Scene* createFossilTitle();
// createSceneWithoutTitle of GameScene, PuzzleGameScene, TimeTrialGameScene or FossilGameScene.
engine::Scene* createGameScene(GameMode mode);

}  // namespace SceneTargets
