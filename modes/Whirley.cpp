/*
 * Flies a sprite with an egg up the board in a zigzag. setGameLayer attaches the egg and startFly
 * sets limits, speed and direction before it schedules update, which moves the sprite each frame.
 * Past the top, update reports to the board whether the egg is still carried and removes the
 * sprite; hit clears egg_, which turns that report to false.
 */
#include "modes/Whirley.h"

#include "board/BallSprite.h"
#include "board/NodeKit.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "modes/EndlessRules.h"
#include "modes/GameLayer.h"
#include "state/RKMachine.h"

namespace {
constexpr int kFlyAnimationTag = 7;
}

Whirley* Whirley::create() { return engine::createRef<Whirley>(); }

bool Whirley::init() {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Whirley_01.png") != nullptr) {
        return initWithSpriteFrameName("Whirley_01.png");
    }
    return engine::Sprite::init();
}

void Whirley::setGameLayer(GameLayer* board, int kind) {
    board_ = board;
    egg_ = BallSprite::createWithColor(kind);
    if (egg_ != nullptr) {
        egg_->setScale(1.15f);
        egg_->setPosition(getContentSize().width * 0.5f, -0.1f * egg_->getBoundingBox().size.height);
        addChild(egg_, kEggTag, kEggTag);
    }
    if (board_ != nullptr) board_->setVisitorEgg(egg_);
}

void Whirley::animate(int first, int last) {
    // Both flying animations repeat forever under one tag, so the old one must stop before the
    // next starts.
    stopActionByTag(kFlyAnimationTag);
    if (engine::Animate* frames = RKMachine::createAnimate("Whirley_%02d.png", first, last, 0.1f)) {
        runAction(engine::RepeatForever::create(frames))->setTag(kFlyAnimationTag);
    }
}

void Whirley::startFly(float left, float right, int hits) {
    left_ = left;
    right_ = right;
    speed_ = EndlessRules::visitorSpeed(hits);
    direction_ = NodeKit::randomNumber() % 2 == 0 ? 1 : -1;
    if (direction_ < 0) {
        animate(1, 12);
    } else {
        animate(13, 24);
    }
    scheduleUpdate();
}

void Whirley::hit() {
    speed_ *= 2.f;
    if (egg_ != nullptr) {
        egg_->removeFromParent();
        egg_ = nullptr;
    }
}

void Whirley::update(float dt) {
    engine::Vec2 p = getPosition();
    p.x += speed_ * static_cast<float>(direction_) * dt;
    // At speed 100 it moves 100 points sideways and 80 up per second.
    p.y += 0.8f * speed_ * dt;
    if (p.x <= left_) {
        // Put back one point inside the limit, so that the next frame does not find it still at
        // the edge and turn it again.
        p.x = left_ + 1.f;
        direction_ = -direction_;
        animate(13, 24);
    }
    if (p.x >= right_) {
        p.x = right_ - 1.f;
        direction_ = -direction_;
        animate(1, 12);
    }
    setPosition(p);
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    if (p.y <= 1.25f * height) return;
    // Off the top of the screen.
    unscheduleUpdate();
    // The report comes before the removal, which may release this object.
    if (board_ != nullptr) board_->visitorLeft(egg_ != nullptr && board_->getVisitorEgg() == egg_);
    removeFromParent();
}
