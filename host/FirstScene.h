#pragma once
// The one place where the desktop program hands over to what it shows: the game's start-up once the game
// library provides it, the engine demo until then. Options the game adds (which scene to start in, a mode)
// arrive through Options.

namespace host {

class Runtime;

// Sets the design resolution and runs the first scene. False when nothing could be started.
bool startFirstScene(Runtime& runtime);

}  // namespace host
