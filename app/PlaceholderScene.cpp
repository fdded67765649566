/*
 * Stores the screen's name as the node's name once the base scene has initialised, and reads it
 * back for the log line on entering.
 */
#include "app/PlaceholderScene.h"

#include "engine/Log.h"

PlaceholderScene* PlaceholderScene::create(const std::string& screenName) {
    return engine::createRef<PlaceholderScene>(screenName);
}

bool PlaceholderScene::init(const std::string& screenName) {
    if (!Scene::init()) return false;
    setName(screenName);
    return true;
}

void PlaceholderScene::onEnter() {
    Scene::onEnter();
    engine::log("flow", "placeholder: %s", getName().c_str());
}
