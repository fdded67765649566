#pragma once
// The points of a landing and the text of the label that shows them.

#include <string>

namespace LandingScore {
// Points of a broken group: ten per full three eggs, plus 50 per hatchling.
int groupPoints(int groupSize, int hatchlings);
inline constexpr int kBlastPoints = 100;
inline constexpr int kFloatingPoints = 10;  // per egg that falls
inline constexpr int kHatchlingPoints = 50;
// "+%d", or "+%dx%d" under a multiplier above 1.
std::string labelText(int total, int multiplier);
}  // namespace LandingScore

// How new eggs are dealt at random on the endless board.
namespace EggDeal {
// Kind of a new loaded or next egg: a random number modulo the colour count.
int kindFrom(int randomNumber, int colourCount);
// Marking of a new next egg from a random number: 45..47 push-up, 72..76 a multiplier 2..4 (drawn from
// `second`) unless one is running, otherwise none.
int bonusFrom(int randomNumber, int second, bool multiplierRunning, bool pushUpAllowed = true);
}  // namespace EggDeal
