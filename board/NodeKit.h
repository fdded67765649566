#pragma once
// Small builders the board's nodes share: sprites that never come back null (a missing picture gives an
// empty sprite and one log line), delayed calls and the random draws of the board.

#include <cmath>
#include <cstdint>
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
// Whether boxBottom(node) > line, the same answer for every node, but nodes well above the line are told from
// their height alone, without their transform: how far below its position a node's box may reach follows from
// its scale, anchor and size, and is worked out again only when those differ from the last node's (a wall's
// eggs share them).
class BoxBottomTest {
public:
    bool above(const engine::Node& node, float line);

private:
    // The last shape asked about, bit by bit (scale x and y, anchor x and y, width, height), and its reach;
    // a NaN reach before the first, which the quick test never passes.
    uint32_t shape_[6] = {};
    double reach_ = NAN;
};
}  // namespace NodeKit
