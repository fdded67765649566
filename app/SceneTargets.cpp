#include "app/SceneTargets.h"

#include "app/SplashScene.h"
#include "modes/GameBoards.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"

namespace SceneTargets {

engine::Scene* createSplash() { return SplashScene::create(); }

engine::Scene* createSelectGameMode() { return SelectGameMode::create(); }

engine::Scene* createDifficultyTitle() { return TitleLayer::create(); }

engine::Scene* createFossilTitle() { return TitleLayer::createFossilTitle(); }

engine::Scene* createGameScene(GameMode mode) { return GameBoards::createGameScene(mode); }

}  // namespace SceneTargets
