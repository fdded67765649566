#pragma once
// What the fossil challenge's stages come to, for every screen that shows them: 45 fragments a difficulty,
// a stored stage of 46 once they are all won, and the glow picture beside each fragment's picture.

#include <string>

namespace FossilStages {

inline constexpr int kLastStage = 45;
// The stored stage of a difficulty whose 45 fragments are all won; it is never raised further.
inline constexpr int kAllDone = 46;

// The glow picture of a fragment picture: its name up to the first "." (all of it without one) + "_blur.png".
std::string glowFrameName(const std::string& picture);

}  // namespace FossilStages
