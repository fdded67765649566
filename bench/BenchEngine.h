#pragma once
// A headless engine with the game's own sprite sheets and a silent audio backend, for the board figures.

#include <memory>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "screens/SplashScene.h"

namespace bench {

// From the build's own idea of the source tree: __FILE__ is relative under a compiler cache's base folder.
inline std::string assetRoot() { return std::string(PELLOMAR_SOURCE_DIR) + "/assets"; }

// Starts once per process: a 750 × 1334 frame (device scale 1), the three sheets loaded, an empty scene running.
inline void startEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    engine::setLogToStderr(false);
    engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudio>());
    engine::FileUtils::getInstance()->setAssetRoot(assetRoot());
    engine::FileUtils::getInstance()->setSearchPaths(SplashScene::searchPaths());
    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(750, 1334);
    d->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);
    d->setContentScaleFactor(2.f);
    for (const std::string& sheet : SplashScene::sheetTextures()) {
        engine::TextureCache::getInstance()->addImage(sheet);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SplashScene::frameListOf(sheet));
    }
    d->runWithScene(engine::Scene::create());
    d->mainLoop();
}

}  // namespace bench
