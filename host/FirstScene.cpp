#include "host/FirstScene.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "host/DemoScene.h"
#include "host/Runtime.h"

namespace host {

namespace {
constexpr float kDesignWidth = 375.f, kDesignHeight = 667.f;
constexpr float kPictureScale = 2.f;  // pictures are drawn at twice the design resolution
}  // namespace

bool startFirstScene(Runtime& runtime) {
    engine::Director* director = engine::Director::getInstance();
    director->setContentScaleFactor(kPictureScale);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
    registerDemoHostMethods(runtime.hostRegistry());
    engine::Scene* scene = createDemoScene();
    if (!scene) {
        engine::log("main", "the demo scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

}  // namespace host
