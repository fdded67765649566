#pragma once
// The typed banner of a cleared stage ("Round Clear Bonus"), shared by the boards that clear stages. It
// types its letters in one after another: letter i of n shows at i / (n − 1) of the typing time.

#include <string>

#include "engine/Math.h"

namespace engine {
class Label;
}

namespace StageBanner {
// A TrueType label of that text, centred, outlined; null (one log line) without its font.
engine::Label* create(const std::string& text, const std::string& font, float size, const engine::Color4B& outline);
// Hides every letter and types them in over `seconds`.
void typeIn(engine::Label* banner, float seconds);
}  // namespace StageBanner
