#pragma once
// The script command that ends the running game at once, for looking at the results without playing a
// whole game: the board runs its own ending with the score (the endless board's lost game as when the danger
// countdown runs out, the time trial's clear), so the music, the stamp and everything around the results are
// as in play. A scene without a board of its own (a mode not built yet) is given the score and ends at once;
// a game already over is left as it is.

#include <string>

namespace host {

// `cleared` picks the stage-cleared ending where the mode has one (the endless board only loses, the time
// trial only clears). `score` is the HUD's number: points, or the time trial's seconds. False with `error`
// when no game scene is running.
bool endRunningGame(bool cleared, double score, std::string& error);

}  // namespace host
