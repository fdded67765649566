#include "app/SceneTargets.h"

#include "app/PlaceholderScene.h"
#include "app/SplashScene.h"

namespace SceneTargets {

engine::Scene* createSplash() { return SplashScene::create(); }

engine::Scene* createSelectGameMode() { return PlaceholderScene::create("SelectGameMode"); }

engine::Scene* createDifficultyTitle() { return PlaceholderScene::create("TitleLayer"); }

engine::Scene* createFossilTitle() { return PlaceholderScene::create("FossilTitle"); }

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
