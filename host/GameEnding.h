#pragma once
// The script command that ends the running game at once, for looking at the results without playing a
// whole game: the running game scene gets the score and is told its board has ended, as its board would.

#include <string>

namespace host {

// `cleared` picks the stage-cleared ending where the mode has one (the endless board only loses, the time
// trial only clears). `score` is the HUD's number: points, or the time trial's seconds. False with `error`
// when no game scene is running.
bool endRunningGame(bool cleared, double score, std::string& error);

}  // namespace host
