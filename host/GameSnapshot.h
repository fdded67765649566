#pragma once
// What a replay, a bot or a long unattended run compares of a game at one frame: the running scene, the
// number the game's HUD shows and the eggs of its board (kind, row and column), with a short hash of it all.
// Two runs that agree on every snapshot played the same game.
//
// The text form is one field a line, in the order a comparison reports them:
//   frame N
//   scene NAME          the running scene's class ("none" without one)
//   eggs N              the eggs on the board's list ("eggs 0" without a board)
//   egg ROW COLUMN KIND one line an egg, by row, then column
//   score S             the HUD's number (points, or the time trial's seconds); "score -" without a game

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace host {

struct SnapshotEgg {
    int row = 0;
    int column = 0;
    int kind = 0;
    bool operator==(const SnapshotEgg& other) const {
        return row == other.row && column == other.column && kind == other.kind;
    }
};

struct GameSnapshot {
    uint64_t frame = 0;
    std::string scene = "none";
    std::vector<SnapshotEgg> eggs;  // by row, then column
    std::optional<double> score;    // none outside a game

    // The director's running scene at `frame`.
    static GameSnapshot capture(uint64_t frame);
    static GameSnapshot of(const engine::Scene* scene, uint64_t frame);

    std::string text() const;
    // Reads text() back; false when a line is not one of its fields.
    static bool parse(const std::string& text, GameSnapshot& out);

    std::string scoreText() const;
    // Short hashes (FNV-1a, 32 bits, as 8 hex digits) of the egg lines and of the whole text.
    std::string eggsHash() const;
    std::string hash() const;
};

// The first field in which two snapshots differ, as the text form names it ("frame", "scene", "eggs",
// "egg at row R column C", "score"), with both values; none when they agree.
struct SnapshotDifference {
    std::string field;
    std::string recorded;
    std::string replayed;
};
std::optional<SnapshotDifference> firstDifference(const GameSnapshot& recorded, const GameSnapshot& replayed);

// 8 hex digits of the 32-bit FNV-1a hash of `text`.
std::string shortHash(const std::string& text);

}  // namespace host
