#pragma once
// The one place where the desktop program hands over to what it shows: the game's start-up (from the splash,
// or further in with --start), or the engine demo with --demo.

namespace host {

class Runtime;

enum class StartResult {
    Started,
    CannotStart,   // nothing could be built
    BoardMissing,  // --start game for a mode whose board is not built yet
};

// Sets up the view and runs the first scene.
StartResult startFirstScene(Runtime& runtime);

}  // namespace host
