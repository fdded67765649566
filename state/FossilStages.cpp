/*
 * Derives glow picture names, so "egg.png" gives "egg_blur.png".
 */
#include "state/FossilStages.h"

namespace FossilStages {

std::string glowFrameName(const std::string& picture) { return picture.substr(0, picture.find('.')) + "_blur.png"; }

}  // namespace FossilStages
