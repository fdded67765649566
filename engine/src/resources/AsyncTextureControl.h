#pragma once
// For tests and scripted headless runs: hold finished asynchronous texture loads back, then let them go
// one by one in any order. A released load completes on the main thread in the next frame, as usual.

#include <string>
#include <vector>

namespace engine {

// Turning holding off releases everything still held, in the order it finished.
void holdTextureCompletions(bool hold);
// The files of the held loads, in the order they finished.
std::vector<std::string> heldTextureCompletions();
// Releases the earliest held load of that file; false when none is held.
bool releaseTextureCompletion(const std::string& file);

}  // namespace engine
