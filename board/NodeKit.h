#pragma once
// Small builders the board's nodes share: sprites that never come back null (a missing picture gives an
// empty sprite and one log line), delayed calls and the random draws of the board.

#include <bit>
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
// its scale, anchor and size, and the height above which the line is surely cleared is worked out again only
// when those or the line differ from the last node's (a wall's eggs share them).
class BoxBottomTest {
public:
    bool above(const engine::Node& node, float line) {
        const engine::Vec2& anchor = node.getAnchorPoint();
        const engine::Size& size = node.getContentSize();
        const uint32_t differs = (bitsOf(node.getScaleX()) ^ shape_[0]) | (bitsOf(node.getScaleY()) ^ shape_[1]) |
                                 (bitsOf(anchor.x) ^ shape_[2]) | (bitsOf(anchor.y) ^ shape_[3]) |
                                 (bitsOf(size.width) ^ shape_[4]) | (bitsOf(size.height) ^ shape_[5]) |
                                 (bitsOf(line) ^ line_);
        if (differs != 0 || !ready_) refresh(node, line);
        const float y = node.getPositionY();
        if (static_cast<double>(y) > clear_ && std::fabs(y) < kHugeHeight) return true;
        return boxBottom(node) > line;
    }

private:
    static uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }
    void refresh(const engine::Node& node, float line);
    // Heights the transform's floats hold without overflowing.
    static constexpr float kHugeHeight = 1e36f;

    // The last shape and line asked about, bit by bit (scale x and y, anchor x and y, width, height), and the
    // height above which their box bottom is surely above that line.
    uint32_t shape_[6] = {};
    uint32_t line_ = 0;
    bool ready_ = false;
    double clear_ = INFINITY;
};
}  // namespace NodeKit
