#pragma once
// Small builders the board's nodes share: sprites that never come back null (a missing picture gives an
// empty sprite and one log line), delayed calls and the random draws of the board.

#include <functional>
#include <string>

#include "board/BallKinds.h"
#include "common/SafeSprites.h"
#include "engine/Sprite.h"

namespace engine {
class Node;
class Action;
}  // namespace engine

class BallSprite;

namespace NodeKit {
using SafeSprites::fileSprite;
using SafeSprites::frameSprite;
// printf of one integer into a frame-name pattern.
std::string frameName(const char* format, int number);
// Runs `then` on `node` after `seconds` (an action on the node: it pauses and stops with it).
engine::Action* after(engine::Node* node, float seconds, std::function<void()> then);
// A draw of the game's random source (which a headless run seeds).
int randomNumber();
// An egg of `kind`; null without its picture, said once per kind (the boards ask for eggs every frame).
BallSprite* eggOfKind(BallColor kind);
// Plays an effect through the sound manager.
void playEffect(const std::string& name);
// The bottom of a node's bounding box, as getBoundingBox().getMinY() reads it, without the rest of the box
// and its library calls: the rope measures every egg of the wall against it every frame.
float boxBottom(const engine::Node& node);
}  // namespace NodeKit
