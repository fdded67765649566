#pragma once
// The solver's difficulty figure of a stage, 0 (nothing to it) to 100, and the rule that the stages of each
// difficulty rise by it.
//
// The planning solver (`PlayStyle`, a look at the next egg) plays the stage from K seeds (3 unless told), a
// greedy player (the best single shot, no look at the next egg) from G seeds (6: its plays are cheap). The figure
// is the weighted sum of five shares, each 0..1; the first three are averaged over the planning plays that
// clear the stage:
//   narrowness (30): the share of the sampled aims that take nothing off the wall, averaged over the shots:
//                    how exactly the player must aim, shot after shot;
//   length (20):     √(shots / 100), at most 1: how long the stage keeps the player at work;
//   pressure (20):   1 − least room / room at the first shot, the room being the rows between the lowest
//                    egg and the rope: how close the stomps bring the wall to the line;
//   planning (20):   the greedy plays against the planning solver's shots, averaged over the seeds: 0 when
//                    the greedy player needs no more shots, 0.5 when it needs twice as many, and
//                    0.5 + 0.5 × the share of the eggs it left when it loses;
//   luck (10):       the share of the K planning plays that lose.
// A stage none of whose K plays clears gets further seeds (up to the attempts allowed) until one does; its
// luck is then 1. Every share but luck moves smoothly with what it measures; the averages over seeds keep
// a reseed (or a small change of the board core, which reshuffles every play as a reseed does) to a few
// points, 2 to 4 a stage on average: the order check allows three to five times that.

#include <cstddef>
#include <string>
#include <vector>

#include "solver/SolverPlay.h"

struct DifficultyFigure {
    double narrowness = 0, length = 0, pressure = 0, planning = 0, luck = 0;
    double figure = 0;
    bool cleared = false;         // by one planning play at least
    double shots = 0, stomps = 0;  // averaged over the clearing planning plays
};

// `planned`: the planning plays in seed order, the first `seeds` of them from the K seeds, any further ones
// the seeds tried until one cleared; `greedy`: the greedy plays (none: its share is 0).
DifficultyFigure difficultyOf(const std::vector<StageResult>& planned, int seeds, const std::vector<StageResult>& greedy);

// A difficulty's figures in stage order must rise: no stage more than `tolerance` below the mean of the
// `kRecentStages` stages before it, and each third of the difficulty harder on average than the third before.
// Across difficulties the first stage of `harder` must be above the last of `easier`'s (strictly) -- or,
// with `atLeastMiddle`, at least `easier`'s middle stage less the tolerance.
constexpr size_t kRecentStages = 3;
struct StageFigure {
    std::string name;
    double figure = 0;
};
bool risesWithin(const std::vector<StageFigure>& stages, double tolerance, std::string& why);
bool startsAbove(const std::vector<StageFigure>& easier, const std::vector<StageFigure>& harder, bool atLeastMiddle,
                 double tolerance, std::string& why);

// The stage names and figures of a table the solver wrote (`--table`), in its order; false when unreadable.
bool readFigures(const std::string& path, std::vector<StageFigure>& out);
