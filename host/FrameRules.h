#pragma once
// The rules every frame of the game must keep, over plain facts gathered after the frame (FrameChecks.h
// gathers them from the running scene). Knows nothing of nodes, so a test can state a broken frame directly.
//   "list-eggs-on-board"    every egg of the board list is a child of the board
//   "board-eggs-on-list"    every egg the board holds at rest in the play field is on the board list (an
//                           egg breaking, falling or flying, the slingshot's eggs and an egg fallen below
//                           the board are not on it)
//   "eggs-in-field"         no egg of the list lies outside the play field
//   "nodes-bounded"         the running scene has at most kMaxNodes nodes
//   "actions-bounded"       and at most kMaxActions running actions
//   "score-never-falls"     the HUD's number of a game never goes down while that game runs
//   "best-never-falls"      a stored best never gets worse (fewer points; a slower time trial)

#include <cstddef>
#include <optional>
#include <string>

struct FrameFacts {
    // The board of the running game scene, when there is one.
    bool hasBoard = false;
    size_t listEggsOffBoard = 0;   // eggs of the list whose parent is not the board
    size_t restingEggsOffList = 0;  // wall eggs at rest on the board but not on its list
    size_t eggsOutsideField = 0;
    std::string firstStray;  // what the first egg that broke one of the three rules above is, for the message

    size_t nodes = 0;
    size_t runningActions = 0;

    const void* game = nullptr;  // the game being played (null outside one)
    std::optional<double> score;

    // The stored best of the mode and difficulty being played, and which they are.
    std::optional<int> storedBest;
    int bestSlot = -1;            // mode × 3 + difficulty
    bool lowerBestIsBetter = false;  // the time trial keeps its fastest time (0: none yet)
};

struct BrokenRule {
    std::string name;
    std::string detail;
};

class FrameRules {
public:
    static constexpr size_t kMaxNodes = 20000;
    static constexpr size_t kMaxActions = 20000;

    // The first rule `facts` break, after what earlier frames showed; none when all hold.
    std::optional<BrokenRule> check(const FrameFacts& facts);
    // The same memory less the running game's score (set from outside, it may go down once).
    FrameRules withoutScore() const {
        FrameRules copy = *this;
        copy.score_.reset();
        return copy;
    }

private:
    const void* game_ = nullptr;
    std::optional<double> score_;
    static constexpr int kSlots = 12;
    std::optional<int> best_[kSlots];
};
