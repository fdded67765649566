/*
 * Shows a fragment with a pulsing glow and keeps it at a fixed offset from a chosen node. Once
 * setTarget has recorded the offset, the scheduled update reapplies it to the node's position.
 */
#include "modes/FossilSprite.h"

#include "engine/Actions.h"
#include "engine/SpriteFrameCache.h"
#include "modes/FossilRules.h"

FossilSprite* FossilSprite::create(const std::string& name) { return engine::createRef<FossilSprite>(name); }

bool FossilSprite::init(const std::string& name) {
    if (!initWithSpriteFrameName(name)) return false;
    setScale(2.f);
    engine::SpriteFrame* glowFrame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(FossilRules::glowFrameName(name));
    if (glowFrame == nullptr) return true;
    glow_ = engine::Sprite::createWithSpriteFrame(glowFrame);
    const engine::Size size = getContentSize();
    glow_->setPosition(size.width * 0.5f, size.height * 0.5f);
    glow_->setScale(FossilRules::kFragmentGlowScale);
    // As a child the glow inherits the fragment's scale of 2, so it is drawn at 2.15 in all; the
    // negative order puts it behind.
    addChild(glow_, -1);
    glow_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.f, 100), engine::FadeTo::create(1.f, 250))));
    return true;
}

void FossilSprite::setTarget(engine::Node* node) {
    target_ = node;
    if (node == nullptr) {
        unscheduleUpdate();
        return;
    }
    // Place the fragment before this call, in the same coordinate space as the node.
    offset_ = getPosition() - node->getPosition();
    scheduleUpdate();
}

void FossilSprite::update(float) {
    if (target_) setPosition(target_->getPosition() + offset_);
}
