// Every synthesised sound by file name (without the extension).
#pragma once

#include "Synth.h"

#include <functional>
#include <string>
#include <vector>

namespace sfx {

struct NamedSound {
    std::string name;
    std::function<Sound()> make;
};

std::vector<NamedSound> effects();
std::vector<NamedSound> music();

}  // namespace sfx
