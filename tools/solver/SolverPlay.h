#pragma once
// The stage solver's play: one stomp-puzzle or fossil stage from a fresh scene on the real board, each shot aimed
// with the shot search (the egg in the slingshot, then the next egg on the best few walls it leaves) for
// progress towards a clear, and released through the touch queue as a player's would be.

#include <functional>
#include <string>

#include "state/GameTypes.h"

struct StageResult {
    std::string name;
    bool cleared = false;
    int shots = 0;
    int stomps = 0;
    int attempts = 0;
    unsigned seed = 0;
    double difficulty = 0.0;
    double seconds = 0.0;  // simulated
};

// "easy", "normal", "hard"; "strategic", "panic" for the fossil challenge.
const char* solverDifficultyName(GameMode mode, EndlessMode d);

// Plays the stage of `mode` (the stomp puzzle or the fossil challenge) at `difficulty` and `stage` with the game's random source seeded with `seed`, `aims`
// aims spread per shot; `runFrame` runs one frame of the program, `atEnd` (may be empty) runs when the
// stage has come to its end. Returns whether it was cleared (a fossil stage: its anchor freed before the
// stage was lost); false too when it ran out of time.
bool playStage(const std::function<void()>& runFrame, GameMode mode, EndlessMode difficulty, int stage, unsigned seed,
               int aims, const std::function<void()>& atEnd, StageResult& r);
