#pragma once
// The store a recorded run started with, so that its replay starts from the same settings, best scores and
// counters (how many games have ended decides when the rate popup and the ads come):
//   stored TYPE KEY VALUE     TYPE bool, int, float or string; KEY and VALUE with '%', '#', '"', blanks
//                             and control bytes written as %XX, "" for an empty string
// A replay writes them into its store before the first scene: into the --data folder it is given, never the
// player's own.

#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace host {

// One `stored` line (without the command) for every value of `store`, keys sorted.
std::vector<std::string> storedLines(engine::KeyValueStore& store);
// Checks the words after "stored"; empty when fine, else what is wrong.
std::string checkStored(const std::vector<std::string>& words);
// Writes the value the words describe (checked) into `store`.
void applyStored(const std::vector<std::string>& words, engine::KeyValueStore& store);

std::string percentEncoded(const std::string& text);
std::string percentDecoded(const std::string& text);

}  // namespace host
