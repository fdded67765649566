/*
 * Wraps the create functions of the screens as plain functions returning a base scene pointer, and
 * hands four of them to the scene flow as a set. The splash stays out of that set and is built by
 * calling its function directly.
 */
#include "app/SceneTargets.h"

#include "modes/GameBoards.h"
#include "screens/SelectGameMode.h"
#include "screens/SplashScene.h"
#include "screens/TitleLayer.h"
#include "state/SceneFlow.h"

namespace SceneTargets {

engine::Scene* createSplash() { return SplashScene::create(); }

engine::Scene* createSelectGameMode() { return SelectGameMode::create(); }

engine::Scene* createDifficultyTitle() { return TitleLayer::create(); }

engine::Scene* createFossilTitle() { return TitleLayer::createFossilTitle(); }

engine::Scene* createGameScene(GameMode mode) { return GameBoards::createGameScene(mode); }

void registerWithFlow() {
    // Designated initializers have to follow the order in which SceneFactories declares its
    // fields.
    SceneFlow::setFactories(SceneFactories{.selectGameMode = createSelectGameMode,
                                           .difficultyTitle = createDifficultyTitle,
                                           .fossilTitle = createFossilTitle,
                                           .gameScene = createGameScene});
}

}  // namespace SceneTargets
