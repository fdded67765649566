/*
 * Gives the height limit and number for choosing eggs to shake.
 */
#include "board/ShakingEggs.h"

#include <algorithm>

namespace ShakingEggs {

float rowLimit(float deviceScale) { return 21.f * std::max(1.f, deviceScale); }

int count(int randomNumber) { return 1 + randomNumber % 4; }

}  // namespace ShakingEggs
