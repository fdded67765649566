#pragma once
// The colour a picture is drawn in: its own colour times a node's displayed colour and opacity.

#include "engine/Math.h"

namespace engine {

inline Color4B modulateColor(const Color4B& color, const Color3B& tint, uint8_t opacity) {
    auto mul = [](int a, int b) { return uint8_t((a * b + 127) / 255); };
    return Color4B(mul(color.r, tint.r), mul(color.g, tint.g), mul(color.b, tint.b), mul(color.a, opacity));
}

}  // namespace engine
