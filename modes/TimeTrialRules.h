#pragma once
// The time trial's own numbers: the wall and the colours of each difficulty, the wall's speeds, the column
// of an egg that sticks to the top frame, and the rows still to clear.

#include <vector>

#include "board/BoardRules.h"
#include "state/GameTypes.h"

namespace TimeTrialRules {

struct Difficulty {
    int colours;   // kinds dealt at random
    int rowLimit;  // the most distinct rows the wall may have
    int wallRows;  // rows spawned at the start
};

// Easy, normal, hard; any other difficulty plays as easy.
const Difficulty& forDifficulty(EndlessMode difficulty);

// Lowest row of the wall at the start: int(9 × device scale).
int firstRow(float deviceScale);

inline constexpr float kRisingSpeed = 199.f;     // points per second
inline constexpr float kDescendingSpeed = 69.f;  // points per second
// The egg sticks to the frame when its top would pass this far above the frame's bottom edge.
inline constexpr float kFrameGap = 3.f;

// Column of an egg sticking to the frame: (x − addition − left) ÷ w rounded down, never below 0.
int frameColumn(float x, float addition, float left, float eggWidth);

// Distinct rows among the eggs.
int distinctRows(const std::vector<BoardEgg*>& eggs);

}  // namespace TimeTrialRules

// The frame holds the highest row and every egg stuck to it, besides the ceiling row of the endless board.
class TimeTrialBoardRules : public EndlessBoardRules {
public:
    using EndlessBoardRules::EndlessBoardRules;
    bool holdsComponent(const std::vector<BoardEgg*>& component) const override;
};
