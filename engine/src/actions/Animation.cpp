/*
 * Holds an ordered list of sprite frames and one delay for them. Both factories and clone() build
 * through create(), so the result is autoreleased and a caller that keeps it must retain it.
 */
#include "engine/Animation.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

// Null frames (names that were not found) are skipped.
Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->delay_ = delayPerUnit;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

Animation* Animation::clone() const {
    Animation* copy = create();
    copy->frames_ = frames_;
    copy->delay_ = delay_;
    return copy;
}

}  // namespace engine
