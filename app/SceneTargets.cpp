#include "app/SceneTargets.h"

#include "app/PlaceholderScene.h"
#include "app/SplashScene.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"

namespace SceneTargets {

engine::Scene* createSplash() { return SplashScene::create(); }

engine::Scene* createSelectGameMode() { return SelectGameMode::create(); }

engine::Scene* createDifficultyTitle() { return TitleLayer::create(); }

engine::Scene* createFossilTitle() { return TitleLayer::createFossilTitle(); }

engine::Scene* createGameScene(GameMode mode) {
    switch (mode) {
        case GameMode::Endless: return PlaceholderScene::create("GameScene");
        case GameMode::Puzzle: return PlaceholderScene::create("PuzzleGameScene");
        case GameMode::TimeTrial: return PlaceholderScene::create("TimeTrialGameScene");
        case GameMode::Fossil: return PlaceholderScene::create("FossilGameScene");
    }
    return nullptr;
}

}  // namespace SceneTargets
