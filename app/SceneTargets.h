#pragma once
// The factories of the screens the scene flow leads to. Screens that are not built yet stand as named
// placeholder scenes, so the flow can be followed end to end; each is replaced by its real screen's factory.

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
