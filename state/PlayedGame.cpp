#include "state/PlayedGame.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
// Every game alive; the running scene is at most one of them.
std::vector<PlayedGame*>& games() {
    static std::vector<PlayedGame*> all;
    return all;
}
}  // namespace

PlayedGame::PlayedGame() { games().push_back(this); }

PlayedGame::~PlayedGame() { std::erase(games(), this); }

PlayedGame* PlayedGame::running() {
    const engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    for (PlayedGame* game : games()) {
        if (game->sceneNode() == scene) return game;
    }
    return nullptr;
}
