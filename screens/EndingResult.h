#pragma once
// The arithmetic of the results overlay, apart from its nodes: the final score and the best score a game
// settles on, the names of the best combo, and the statistics text.

#include <cstdint>
#include <string>

#include "state/GameTypes.h"

namespace EndingResult {

inline constexpr int kPuzzleClearBonus = 500;

struct Settled {
    int finalScore = 0;
    int bestScore = 0;
    bool newBest = false;
};

// `shown` is the HUD's number (elapsed seconds in the time trial, where lower is better and a stored 0 means
// no best yet); `storedBest` the best stored before this game.
Settled settle(GameMode mode, bool stageCleared, double shown, int storedBest);

// The name of a combo count: "Combo" for 3 up to "Dynamite" for 9, "None" for any other.
const char* comboName(int comboIndex);

// Seconds as "%02d:%02d" of minutes and seconds.
std::string minutesAndSeconds(int64_t seconds);

// Whole seconds from a game's start to `now`; 0 when no game has started (a start of 0) or the start lies
// after `now` (a clock set back), so the results never show a length of decades or below zero.
int64_t gameSeconds(int64_t startedAt, int64_t now);

struct Statistics {
    int64_t gameSeconds = 0;  // since the game started
    int bestCombo = 0;
    int babiesHatched = 0;
    int whirlyWhacked = 0;
    int finalScore = 0;
    int bestScore = 0;
};

// The multi-line text of the game-over layout (endless, puzzle and fossil) and of a time-trial clear.
std::string gameOverText(GameMode mode, const Statistics& stats);
std::string timeTrialClearText(const Statistics& stats);

}  // namespace EndingResult
