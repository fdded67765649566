#pragma once
// The two choices a player makes before a game: the mode and its difficulty.

// The four boards. The numbers are stored (best-score keys) and sent (leaderboards), so they are fixed.
enum class GameMode : int {
    Endless = 0,
    Puzzle = 1,
    TimeTrial = 2,
    Fossil = 3,
};

// The difficulty of every mode, not only the endless one. In the fossil mode 0 is strategic and 1 panic.
enum class EndlessMode : int {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

inline int toInt(GameMode mode) { return static_cast<int>(mode); }
inline int toInt(EndlessMode difficulty) { return static_cast<int>(difficulty); }
