#pragma once
// The points of a landing and the text of the label that shows them.

#include <functional>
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
// Marking of a new next egg: x = draw() modulo 100; 45..47 push-up, 72..76 a multiplier 2..4 unless one is
// running, otherwise none. The multiplier's value is a second draw, made only when a multiplier is dealt,
// so every other deal takes one number from the random sequence.
int bonusFrom(const std::function<int()>& draw, bool multiplierRunning, bool pushUpAllowed = true);
}  // namespace EggDeal
