#pragma once
// Sprites that never come back null: a missing frame or picture gives an empty sprite, and the engine's caches
// say once which name was missing. The board and the screens build every picture through these.

#include <string>

#include "engine/Sprite.h"

namespace SafeSprites {
// A sprite of the cached frame; an empty sprite when the frame is missing.
engine::Sprite* frameSprite(const std::string& frameName);
// A sprite of a plain picture file; an empty sprite when it is missing or unreadable.
engine::Sprite* fileSprite(const std::string& file);
}  // namespace SafeSprites
