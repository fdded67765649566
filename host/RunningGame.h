#pragma once
// The game the running scene holds, as the desktop program's checks read it: its board (the core every
// mode shares) and the number its HUD shows. One place that knows how a scene holds its game, so the
// snapshots of a replay and the per-frame checks read every mode the same way.

#include <optional>

namespace engine {
class Scene;
}

class BoardLayer;

namespace host {

struct RunningGame {
    const void* game = nullptr;         // which game it is (a new game may start from a lower score)
    const BoardLayer* board = nullptr;  // null: no board (a menu, or a mode whose board is not built)
    std::optional<double> score;        // none outside a game

    static RunningGame of(const engine::Scene* scene);
};

}  // namespace host
