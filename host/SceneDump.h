#pragma once
// The running scene as JSON:
//   {"frame": N, "visible": [W, H], "scene": NODE}
//   NODE = {"class", "tag", "z", "x", "y", "wx", "wy", "w", "h", "ax", "ay", "sx", "sy", "rot", "visible",
//           "opacity", "color": [r, g, b], "actions", "paused", "children": [NODE...]}
//          plus "frame" (the sprite frame's name) on sprites and "text" on labels.
// Children come in the engine's child order; (wx, wy) is the world position of the anchor point.

#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace engine {
class Node;
}

namespace host {

std::string dumpScene(const engine::Node* scene, uint64_t frame, engine::Size visibleSize);

}  // namespace host
