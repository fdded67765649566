/*
 * Brings the game up on the engine: it fits the design size to the frame's orientation, registers
 * the scene factories, then builds and runs the first scene that the start options ask for. Starts
 * past the splash load the pictures and sounds themselves and put the chosen mode, difficulty and
 * level into GameManager before asking SceneFlow for a scene. The order matters, because SceneFlow
 * needs its factories before it can build anything.
 */
#include "app/GameApp.h"

#include "app/SceneTargets.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "screens/SplashScene.h"
#include "services/FireBaseManager.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/SceneFlow.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;
// Pictures are drawn at twice the design resolution: 750 x 1334 pixels for a full portrait screen.
constexpr float kPortraitPictureHeight = 1334.f;
constexpr float kLandscapePictureHeight = 750.f;

}  // namespace

GameApp::GameApp(StartOptions start) : start_(start) {
    // Done in the constructor, so the name is already in place when launching begins to load
    // files.
    engine::FileUtils::getInstance()->setApplicationName(kApplicationName);
}

GLContextAttrs GameApp::initGLContextAttrs() const { return GLContextAttrs{}; }

void GameApp::applyResolution(float frameWidth, float frameHeight) {
    engine::Director* director = engine::Director::getInstance();
    // The comparison is strict, so a square frame is laid out as landscape.
    const bool portrait = frameWidth < frameHeight;
    const engine::Size design = portrait ? engine::Size(kDesignWidth, kDesignHeight)
                                         : engine::Size(kDesignHeight, kDesignWidth);
    // Picture height over design height: 1334 / 667 in portrait and 750 / 375 in landscape.
    director->setContentScaleFactor((portrait ? kPortraitPictureHeight : kLandscapePictureHeight) / design.height);
    director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::FixedWidth);
}

bool GameApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    const engine::Size frame = director->getFrameSize();
    applyResolution(frame.width, frame.height);
    // Comes before the switch, whose cases other than the splash get their scene from SceneFlow.
    SceneTargets::registerWithFlow();

    engine::Scene* first = nullptr;
    switch (start_.target) {
        case StartOptions::Target::Splash:
            first = SceneTargets::createSplash();
            break;
        case StartOptions::Target::Select:
            preloadWithoutSplash();
            first = SceneFlow::createScene(SceneTarget::SelectGameMode);
            break;
        case StartOptions::Target::Title:
            preloadWithoutSplash();
            // The target names no mode of its own, so the mode has to be set before the scene is
            // created.
            GameManager::getInstance()->setGameMode(start_.mode);
            first = SceneFlow::createScene(SceneTarget::TitleOfCurrentMode);
            break;
        case StartOptions::Target::Game:
            preloadWithoutSplash();
            GameManager::getInstance()->setGameMode(start_.mode);
            GameManager::getInstance()->setCurrentDifficulty(start_.difficulty);
            GameManager::getInstance()->setCurrentScore(0);
            GameManager::getInstance()->setCurrentLevel(start_.level);
            first = SceneFlow::createScene(SceneTarget::GameOfCurrentMode);
            break;
    }
    // Catches a factory that returned null, and also a target value that matches no case and so
    // leaves the pointer unset.
    if (first == nullptr) {
        engine::log("main", "the first scene could not be built; starting with the splash");
        first = SceneTargets::createSplash();
    }
    director->runWithScene(first);
    return true;
}

void GameApp::preloadWithoutSplash() {
    // The search paths are set before the first load, since the sheets and frame lists below are
    // given by name and looked up through them.
    engine::FileUtils::getInstance()->setSearchPaths(SplashScene::searchPaths());
    for (const std::string& sheet : SplashScene::sheetTextures()) {
        engine::TextureCache::getInstance()->addImage(sheet);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SplashScene::frameListOf(sheet));
    }
    SoundManager::getInstance()->preloadSoundsEffect(SplashScene::preloadedEffects());
    SoundManager::getInstance()->preloadMusic(SplashScene::preloadedMusic());
    // The returned instance is not used here; the call is made only for the effect of asking for
    // it before the first scene is built.
    SystemHelper::FireBaseManager::getInstance();
}

void GameApp::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void GameApp::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
