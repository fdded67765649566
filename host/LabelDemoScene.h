#pragma once
// The demo's page of animated letters: the banner text "Round Clear Bonus" plays every canned animation of
// the animated label in turn, and the list starts again after the last. The demo opens it with its "letters"
// button or the custom event "demo_labels" (a script: `event demo_labels`).
//
// Layout in design points (tags in brackets):
//   [1] background colour layer            [2] caption: "N/M name(arguments)", 40 points below the top
//   [3] the animated label, centred at (0.5 × width, 0.6 × height), made afresh for every animation
//   [4] the hint at the bottom
// Each animation plays for its own span, given in the table in the source.

namespace engine {
class Scene;
}

namespace host {

// Builds the page (auto-released). The design resolution must already be set.
engine::Scene* createLabelDemoScene();

}  // namespace host
