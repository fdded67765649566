#pragma once
// A recording's checkpoints: every few seconds of a recorded run, and at its end, the recording says in
// short what the game looked like (a GameSnapshot's hash, scene, egg count and hash, score):
//   checkpoint FRAME HASH scene=NAME eggs=COUNT:HASH score=S
// and keeps the whole snapshot in a file beside it (the recording's name + ".states"). A replay compares its
// own snapshot at each checkpoint; the first difference names the frame and the first field that differs,
// and both snapshots are written beside the recording.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/GameSnapshot.h"

namespace host {

struct Checkpoint {
    uint64_t frame = 0;
    std::string hash;
    std::string scene;
    size_t eggCount = 0;
    std::string eggsHash;
    std::string score;

    static Checkpoint of(const GameSnapshot& snapshot);
    // The script line, "checkpoint ...".
    std::string line() const;
    // From the words after "checkpoint"; false with `error` when they are not a checkpoint's.
    static bool parse(const std::vector<std::string>& words, Checkpoint& out, std::string& error);
};

// Where a recording keeps its whole snapshots.
std::string statesFileOf(const std::string& recording);
// Appends a snapshot to a states file; false when it cannot be written.
bool appendState(const std::string& statesFile, const GameSnapshot& snapshot);
// The snapshots of a states file by frame (empty when there is none).
std::map<uint64_t, GameSnapshot> loadStates(const std::string& statesFile);

// How a replay's snapshot compares with a checkpoint: none when they agree. `recorded` is the checkpoint's
// whole snapshot when the states file has it; the difference then names the first egg that differs.
std::optional<SnapshotDifference> compareWithCheckpoint(const Checkpoint& checkpoint, const GameSnapshot* recorded,
                                                        const GameSnapshot& replayed);

}  // namespace host
