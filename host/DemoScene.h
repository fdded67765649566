#pragma once
// The engine demo the desktop program shows until the game's first scene takes over: a colour background,
// coloured and sheet sprites (one turning, one tinted, one grey), a title label, a button that plays a sound
// and counts taps, and a clipped strip.
//
// Layout in design points on the 375-wide design (tags in brackets, used by tests and scripts):
//   [1]  background colour layer, full visible size, colour kDemoBackground
//   [10] red square, 60 × 60, centred at (80, 500)      [11] green, at (187.5, 500)     [12] blue, at (295, 500)
//   [13] yellow square turning forever at (187.5, 360)
//   [14] grey-drawn sprite, [15] a node with a clipped child strip
//   [20] title label                                     [21] tap counter label ("taps: N")
//   [30] menu at (187.5, 150) holding the button [31]
//   [40] a hidden square

#include "engine/Math.h"

namespace engine {
class Scene;
}

namespace host {

inline constexpr engine::Color3B kDemoBackground{28, 44, 70};

// Builds the demo scene (auto-released). The design resolution must already be set.
engine::Scene* createDemoScene();

}  // namespace host
