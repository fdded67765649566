#pragma once
// The stage solver's play: one stomp-puzzle or fossil stage from a fresh scene on the real board, each shot aimed
// with the shot search (the egg in the slingshot, then the next egg on the best few walls it leaves) for
// progress towards a clear, and released through the touch queue as a player's would be.

#include <algorithm>
#include <functional>
#include <string>

#include "state/GameTypes.h"

// What one play of a stage shows.
struct StageResult {
    std::string name;
    bool cleared = false;
    int shots = 0;
    int stomps = 0;
    int attempts = 0;
    unsigned seed = 0;
    double seconds = 0.0;     // simulated
    double narrowness = 0.0;  // share of the sampled aims that take nothing off the wall, averaged over the shots
    int breakableAtStart = 0, breakableLeft = 0;
    float startRoom = 0.f, leastRoom = 0.f;  // rows between the lowest egg and the rope: at the first shot, the least
    // The share of the breakable eggs taken off the wall (1 when cleared).
    double progress() const {
        if (cleared || breakableAtStart <= 0) return cleared ? 1.0 : 0.0;
        // Shots that only add eggs can leave more than there were.
        return std::max(0.0, 1.0 - static_cast<double>(breakableLeft) / breakableAtStart);
    }
};

// How the solver plays: the aims sampled a shot, and whether the best few are looked at again with the next
// egg (the planning solver) or the best single shot is taken (a greedy player).
struct PlayStyle {
    int aims = 32;
    bool lookAhead = true;
};

// "easy", "normal", "hard"; "strategic", "panic" for the fossil challenge.
const char* solverDifficultyName(GameMode mode, EndlessMode d);

// Plays the stage of `mode` (the stomp puzzle or the fossil challenge) at `difficulty` and `stage` with the game's random source seeded with `seed`, `aims`
// aims spread per shot in `style`; `runFrame` runs one frame of the program, `atEnd` (may be empty) runs when the
// stage has come to its end. Returns whether it was cleared (a fossil stage: its anchor freed before the
// stage was lost); false too when it ran out of time.
bool playStage(const std::function<void()>& runFrame, GameMode mode, EndlessMode difficulty, int stage, unsigned seed,
               const PlayStyle& style, const std::function<void()>& atEnd, StageResult& r);
// The planning solver with `aims` aims a shot.
inline bool playStage(const std::function<void()>& runFrame, GameMode mode, EndlessMode difficulty, int stage,
                      unsigned seed, int aims, const std::function<void()>& atEnd, StageResult& r) {
    return playStage(runFrame, mode, difficulty, stage, seed, PlayStyle{aims, true}, atEnd, r);
}
