#pragma once
// The engine demo the desktop program shows until the game's first scene takes over: a colour background,
// coloured squares (one turning, one drawn grey, one hidden), sprites from a frame list, a title label, a button that plays a sound and
// counts taps in the key-value store ("demo taps"), and three custom events for scripts: "demo_roll" shows
// a draw of the random source % 1000, "demo_open_site" opens an address, "demo_vibrate" calls the host's vibrate(50); "demo_labels"
// and the "letters" button open the page of animated letters (LabelDemoScene.h).
//
// Layout in design points on the 375-wide design (tags in brackets, used by tests and scripts):
//   [1]  background colour layer, full visible size, colour kDemoBackground
//   [10] red square, 60 × 60, centred at (80, 500)      [11] green, at (187.5, 500)     [12] blue, at (295, 500)
//   [13] yellow square turning forever at (187.5, 360)
//   [14] red square drawn grey, 40 × 40 at (80, 360)      [40] a hidden white square at (295, 360)
//   [50] [51] [52] eggs from the sheet "main_game.plist" at (60, 430), (105, 430), (150, 430)
//   [53] the sheet's whirl, animated, at (295, 430) (sheet sprites only when the sheet is there)
//   [20] title label                [21] tap counter label ("taps: N")         [22] roll label ("roll: N")
//   [30] menu at (187.5, 150) holding the button [31]     [32] menu at (315, 150) holding "letters >" [33]

#include "engine/Math.h"

namespace engine {
class HostRegistry;
class Scene;
}

namespace host {

inline constexpr engine::Color3B kDemoBackground{28, 44, 70};

// Builds the demo scene (auto-released). The design resolution must already be set.
engine::Scene* createDemoScene();
// The host method the demo calls: org/pellomar/DemoHost.vibrate(I)V.
void registerDemoHostMethods(engine::HostRegistry& registry);

}  // namespace host
