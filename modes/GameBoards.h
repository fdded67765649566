#pragma once
// Which modes have their board built, and the game scene of a mode (what the scene flow starts).

#include "state/GameTypes.h"

namespace engine {
class Scene;
}

namespace GameBoards {
// Every mode of the four has its board.
bool isBuilt(GameMode mode);
// createSceneWithoutTitle of the mode's scene; null when it cannot be built.
engine::Scene* createGameScene(GameMode mode);
}  // namespace GameBoards
