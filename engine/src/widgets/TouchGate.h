#pragma once
// Whether a widget may take touches at all: it is in the running scene, not paused, and neither it nor any
// node above it is hidden.

#include "engine/Node.h"

namespace engine::widgets {

inline bool acceptsTouches(const Node& node) {
    if (node.isPaused() || !node.isRunning()) return false;
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace engine::widgets
