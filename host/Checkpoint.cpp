/*
 * Condenses a GameSnapshot into a one-line checkpoint, reads that line back, and compares a
 * replayed snapshot with it. Whole snapshots go through appendState into a text file beside the
 * recording, and loadStates indexes them by frame. compareWithCheckpoint prefers such a whole
 * snapshot and otherwise works from the checkpoint's short fields alone.
 */
#include "host/Checkpoint.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace host {

namespace {

constexpr const char* kStatesSuffix = ".states";

// For the name "eggs", the word "eggs=3:0a1b2c3d" gives "3:0a1b2c3d". A bare "eggs=" is refused,
// so a value taken here is never empty.
bool takeField(const std::string& word, const char* name, std::string& value) {
    const std::string prefix = std::string(name) + "=";
    if (word.rfind(prefix, 0) != 0 || word.size() == prefix.size()) return false;
    value = word.substr(prefix.size());
    return true;
}

// Exactly eight lowercase hex digits; "0A1B2C3D" is refused.
bool isHash(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The number has to fill the whole text: "12x" stops at the x and fails, as do a leading space and
// a value too large for T.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

Checkpoint Checkpoint::of(const GameSnapshot& snapshot) {
    Checkpoint checkpoint;
    checkpoint.frame = snapshot.frame;
    checkpoint.hash = snapshot.hash();
    checkpoint.scene = snapshot.scene;
    checkpoint.eggCount = snapshot.eggs.size();
    checkpoint.eggsHash = snapshot.eggsHash();
    checkpoint.score = snapshot.scoreText();
    return checkpoint;
}

std::string Checkpoint::line() const {
    return "checkpoint " + std::to_string(frame) + " " + hash + " scene=" + scene + " eggs=" + std::to_string(eggCount) +
           ":" + eggsHash + " score=" + score;
}

bool Checkpoint::parse(const std::vector<std::string>& words, Checkpoint& out, std::string& error) {
    // The error is set up front so that each early return carries it, and is cleared only on
    // success. Until then out is left untouched.
    error = "checkpoint needs FRAME HASH scene=NAME eggs=COUNT:HASH score=S";
    if (words.size() != 5) return false;
    Checkpoint checkpoint;
    std::string eggs;
    if (!parseWhole(words[0], checkpoint.frame) || !isHash(words[1]) || !takeField(words[2], "scene", checkpoint.scene) ||
        !takeField(words[3], "eggs", eggs) || !takeField(words[4], "score", checkpoint.score)) {
        return false;
    }
    checkpoint.hash = words[1];
    // Splits "12:0a1b2c3d" at the first colon into the count 12 and the hash. The npos test comes
    // first because the substr calls after it rely on a real position.
    const size_t colon = eggs.find(':');
    if (colon == std::string::npos || !parseWhole(eggs.substr(0, colon), checkpoint.eggCount) ||
        !isHash(eggs.substr(colon + 1))) {
        return false;
    }
    checkpoint.eggsHash = eggs.substr(colon + 1);
    out = checkpoint;
    error.clear();
    return true;
}

std::string statesFileOf(const std::string& recording) { return recording + kStatesSuffix; }

bool appendState(const std::string& statesFile, const GameSnapshot& snapshot) {
    std::ofstream out(statesFile, std::ios::binary | std::ios::app);
    out << snapshot.text();
    return static_cast<bool>(out);
}

std::map<uint64_t, GameSnapshot> loadStates(const std::string& statesFile) {
    std::map<uint64_t, GameSnapshot> states;
    std::ifstream in(statesFile, std::ios::binary);
    if (!in) return states;
    // Each snapshot starts with its "frame" line.
    std::string line, block;
    // Stores the lines gathered so far as one snapshot. A block that does not parse is dropped,
    // and when a frame occurs twice the later block wins.
    auto flush = [&] {
        GameSnapshot snapshot;
        if (!block.empty() && GameSnapshot::parse(block, snapshot)) states[snapshot.frame] = snapshot;
        block.clear();
    };
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) flush();
        block += line + "\n";
    }
    // No "frame" line follows the last snapshot, so it is stored here.
    flush();
    return states;
}

std::optional<SnapshotDifference> compareWithCheckpoint(const Checkpoint& checkpoint, const GameSnapshot* recorded,
                                                        const GameSnapshot& replayed) {
    // The whole recorded snapshot tells the most, as long as it is the one the checkpoint was taken from.
    if (recorded != nullptr && recorded->hash() == checkpoint.hash) {
        if (auto difference = firstDifference(*recorded, replayed)) return difference;
    }
    const Checkpoint now = Checkpoint::of(replayed);
    if (checkpoint.frame != now.frame) {
        return SnapshotDifference{"frame", std::to_string(checkpoint.frame), std::to_string(now.frame)};
    }
    if (checkpoint.scene != now.scene) return SnapshotDifference{"scene", checkpoint.scene, now.scene};
    if (checkpoint.eggCount != now.eggCount || checkpoint.eggsHash != now.eggsHash) {
        return SnapshotDifference{"eggs", std::to_string(checkpoint.eggCount) + ":" + checkpoint.eggsHash,
                                  std::to_string(now.eggCount) + ":" + now.eggsHash};
    }
    if (checkpoint.score != now.score) return SnapshotDifference{"score", checkpoint.score, now.score};
    // Comes last because a differing hash tells only that something differs, not which field.
    if (checkpoint.hash != now.hash) return SnapshotDifference{"state", checkpoint.hash, now.hash};
    return std::nullopt;
}

}  // namespace host
