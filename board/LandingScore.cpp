/*
 * Turns landings into points and label text, and random draws into the kinds and markings of new
 * eggs, keeping no state between calls.
 */
#include "board/LandingScore.h"

#include <cstdio>

namespace LandingScore {

// Integer division counts whole threes only: 7 eggs with 2 hatchlings give 2 × 10 + 2 × 50 = 120.
int groupPoints(int groupSize, int hatchlings) { return (groupSize / 3) * 10 + hatchlings * kHatchlingPoints; }

std::string labelText(int total, int multiplier) {
    char text[48];
    if (multiplier > 1) {
        std::snprintf(text, sizeof text, "+%dx%d", total, multiplier);
    } else {
        std::snprintf(text, sizeof text, "+%d", total);
    }
    return text;
}

}  // namespace LandingScore

namespace EggDeal {

int kindFrom(int randomNumber, int colourCount) {
    if (colourCount <= 0) return 0;
    return randomNumber % colourCount;
}

int bonusFrom(const std::function<int()>& draw, bool multiplierRunning, bool pushUpAllowed) {
    const int x = draw() % 100;
    if (x >= 45 && x <= 47) return pushUpAllowed ? 1 : 0;
    if (x >= 72 && x <= 76 && !multiplierRunning) return 2 + draw() % 3;
    return 0;
}

}  // namespace EggDeal
