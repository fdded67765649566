/*
 * Builds the aiming arrow from a shaft sprite with the head as its child, and undoes the shaft's
 * stretch on the head.
 */
#include "board/ArrowSprite.h"

#include <algorithm>

#include "board/NodeKit.h"
#include "engine/SpriteFrameCache.h"

ArrowSprite* ArrowSprite::create() { return engine::createRef<ArrowSprite>(); }

bool ArrowSprite::init() {
    const bool hasBody = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("arrow_body.png") != nullptr;
    if (!(hasBody ? initWithSpriteFrameName("arrow_body.png") : engine::Sprite::init())) return false;
    head_ = NodeKit::frameSprite("arrow_head.png");
    head_->setAnchorPoint({0.5f, 0.f});
    head_->setPosition(getContentSize().width * 0.5f, getContentSize().height);
    addChild(head_);
    setCascadeOpacityEnabled(true);
    setOpacity(189);
    return true;
}

void ArrowSprite::updateScaleX(float length) {
    const float height = getContentSize().height;
    // For a picture 100 high, length 300 gives 3 and a head scale of 1/3; length 50 stays at 1.
    const float s = height > 0.f ? std::max(length / height, 1.f) : 1.f;
    setScaleY(s);
    head_->setScaleY(1.f / s);
}
