#pragma once
// Writes the program makes for the player or a script (the call log, leaderboard files, script outputs) that
// did not reach their file. Each failure is said on stderr once per file; a scripted run that had one ends with
// status 2 instead of reporting success.

#include <string>

namespace host {

// `what` names the write ("the call log calls.jsonl"), `why` the system's reason.
void reportFailedWrite(const std::string& what, const std::string& why);
bool anyWriteFailed();

}  // namespace host
