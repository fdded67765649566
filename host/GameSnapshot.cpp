/*
 * Turns the running scene into a plain record of frame, scene name, eggs and score, which can be
 * written as text, read back, hashed and compared. The eggs are sorted on capture, and text, both
 * hashes and firstDifference rely on that order. Scores are compared in their printed form, so a
 * snapshot read from text can be held against a live one.
 */
#include "host/GameSnapshot.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "board/BoardLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "host/RunningGame.h"

namespace host {

namespace {

// Shared by text and eggsHash, and parse reads the numbers in this order; a change here alters the
// hashes and must be matched there.
std::string eggLine(const SnapshotEgg& egg) {
    return "egg " + std::to_string(egg.row) + " " + std::to_string(egg.column) + " " + std::to_string(egg.kind);
}

// Kind breaks ties, so two eggs reported in one cell still sort the same way in each run.
bool byCell(const SnapshotEgg& a, const SnapshotEgg& b) {
    if (a.row != b.row) return a.row < b.row;
    if (a.column != b.column) return a.column < b.column;
    return a.kind < b.kind;
}

std::string eggCell(const SnapshotEgg& egg) {
    return "egg at row " + std::to_string(egg.row) + " column " + std::to_string(egg.column);
}

}  // namespace

std::string shortHash(const std::string& text) {
    uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned: a negative char would be sign-extended and disturb the upper
    // bits of the hash. The multiplication wraps at 32 bits, as the hash intends; empty text gives
    // 811c9dc5.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Eight digits and the terminator; the format pads with zeros on the left.
    char out[9];
    std::snprintf(out, sizeof out, "%08x", hash);
    return out;
}

GameSnapshot GameSnapshot::capture(uint64_t frame) {
    return of(engine::Director::getInstance()->getRunningScene(), frame);
}

GameSnapshot GameSnapshot::of(const engine::Scene* scene, uint64_t frame) {
    GameSnapshot snapshot;
    snapshot.frame = frame;
    // Without a scene the snapshot keeps its frame number, the name "none", no eggs and no score.
    if (scene == nullptr) return snapshot;
    snapshot.scene = scene->getClassName();
    const RunningGame game = RunningGame::of(scene);
    snapshot.score = game.score;
    if (game.board != nullptr) {
        for (const BoardEgg* egg : game.board->core().list().eggs()) {
            snapshot.eggs.push_back({egg->row(), egg->column(), static_cast<int>(egg->getBallColor())});
        }
        // The list's own order may differ between runs with equal walls, so it must not reach the
        // text.
        std::sort(snapshot.eggs.begin(), snapshot.eggs.end(), byCell);
    }
    return snapshot;
}

// Up to nine significant digits, so 1500 gives "1500" and 12.5 gives "12.5".
std::string GameSnapshot::scoreText() const {
    if (!score) return "-";
    char out[32];
    std::snprintf(out, sizeof out, "%.9g", *score);
    return out;
}

std::string GameSnapshot::text() const {
    std::string out = "frame " + std::to_string(frame) + "\nscene " + scene + "\neggs " + std::to_string(eggs.size()) + "\n";
    for (const SnapshotEgg& egg : eggs) out += eggLine(egg) + "\n";
    out += "score " + scoreText() + "\n";
    return out;
}

// The output is reset first, and after a failure it holds whatever was read before the bad line.
// Empty lines are skipped, and a field that never appears keeps its default.
bool GameSnapshot::parse(const std::string& text, GameSnapshot& out) {
    out = GameSnapshot();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string field;
        in >> field;
        if (field == "frame") {
            if (!(in >> out.frame)) return false;
        } else if (field == "scene") {
            if (!(in >> out.scene)) return false;
        } else if (field == "eggs") {
            size_t count = 0;
            // The count only has to be a number; the eggs themselves come from the "egg" lines.
            if (!(in >> count)) return false;
        } else if (field == "egg") {
            SnapshotEgg egg;
            if (!(in >> egg.row >> egg.column >> egg.kind)) return false;
            out.eggs.push_back(egg);
        } else if (field == "score") {
            std::string value;
            if (!(in >> value)) return false;
            // A dash leaves the score unset, which is how scoreText writes a missing one.
            if (value != "-") out.score = std::strtod(value.c_str(), nullptr);
        } else {
            return false;
        }
    }
    return true;
}

// Leaves out frame, scene and score, so equal walls at different frames share this hash.
std::string GameSnapshot::eggsHash() const {
    std::string lines;
    for (const SnapshotEgg& egg : eggs) lines += eggLine(egg) + "\n";
    return shortHash(lines);
}

std::string GameSnapshot::hash() const { return shortHash(text()); }

// Returns at the first mismatch, in the order frame, scene, eggs, score.
std::optional<SnapshotDifference> firstDifference(const GameSnapshot& recorded, const GameSnapshot& replayed) {
    if (recorded.frame != replayed.frame) {
        return SnapshotDifference{"frame", std::to_string(recorded.frame), std::to_string(replayed.frame)};
    }
    if (recorded.scene != replayed.scene) return SnapshotDifference{"scene", recorded.scene, replayed.scene};
    // The first cell, in the text's order, where the two walls differ.
    const size_t common = std::min(recorded.eggs.size(), replayed.eggs.size());
    for (size_t i = 0; i < common; ++i) {
        const SnapshotEgg& a = recorded.eggs[i];
        const SnapshotEgg& b = replayed.eggs[i];
        if (a == b) continue;
        if (a.row == b.row && a.column == b.column) {
            return SnapshotDifference{eggCell(a), "kind " + std::to_string(a.kind), "kind " + std::to_string(b.kind)};
        }
        // Both lists are sorted, so the lower cell is the one the other wall lacks. If recorded
        // has columns 3 and 5 of row 2 and replayed only column 5, the first pair differs and
        // column 3 is reported as "no egg" in the replay.
        const SnapshotEgg& first = byCell(a, b) ? a : b;
        // Works by address, so first has to stay a reference to one of the two and not become a
        // copy.
        const bool inRecorded = &first == &a;
        const std::string kind = "kind " + std::to_string(first.kind);
        return SnapshotDifference{eggCell(first), inRecorded ? kind : "no egg", inRecorded ? "no egg" : kind};
    }
    if (recorded.eggs.size() != replayed.eggs.size()) {
        const bool longer = recorded.eggs.size() > replayed.eggs.size();
        // The shared part is equal here, so the longer list's element at index common is its first
        // extra egg.
        const SnapshotEgg& extra = longer ? recorded.eggs[common] : replayed.eggs[common];
        const std::string kind = "kind " + std::to_string(extra.kind);
        return SnapshotDifference{eggCell(extra), longer ? kind : "no egg", longer ? "no egg" : kind};
    }
    // A score read back from text has lost digits beyond the ninth, so comparing the raw doubles
    // could report a difference that the text does not show.
    if (recorded.scoreText() != replayed.scoreText()) {
        return SnapshotDifference{"score", recorded.scoreText(), replayed.scoreText()};
    }
    return std::nullopt;
}

}  // namespace host
