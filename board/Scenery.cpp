/*
 * Builds the fixed sprites around the wall and adds each to the board at the depth its layout
 * gives. buildBottomWall returns the height that the piles, rope and companion take as their
 * `bottom`, so it comes before them. The companion is also placed from the slingshot's frame,
 * which must exist by then. The rope's position then serves as the danger line.
 */
#include "board/Scenery.h"

#include <algorithm>

#include "board/BoardLayer.h"
#include "board/NodeKit.h"
#include "board/Slingshot.h"
#include "board/TankSheet.h"
#include "engine/Log.h"
#include "state/RKMachine.h"

void Scenery::buildBackground() {
    const float W = board_.visibleSize().width;
    const float H = board_.visibleSize().height;
    engine::Sprite* background = NodeKit::frameSprite("bg.png");
    const float bgHeight = background->getContentSize().height;
    // Enlarges the picture to fill the height but never shrinks it: H 1200 over a height of 1000
    // gives 1.2, H 800 gives 1. A picture without height keeps 1, which avoids dividing by zero.
    const float bgScale = bgHeight > 0.f && H / bgHeight >= 1.f ? H / bgHeight : 1.f;
    background->setScale(bgScale);
    background->setPosition(W * 0.5f, bgHeight * bgScale * 0.5f);
    const int z = board_.layout().background;
    board_.addChild(background, z, z);
}

float Scenery::buildBottomWall(float extraAdHeight) {
    const float adHeight = RKMachine::getAdHeight();
    const float sizingHeight = adHeight + extraAdHeight;
    engine::Sprite* bottomWall = NodeKit::frameSprite("bottom_wall.png");
    // Anchored at its top edge, so any scale grows the wall downwards and the top stays at the
    // ad's height.
    bottomWall->setAnchorPoint({0.5f, 1.f});
    bottomWall->setPosition(board_.visibleSize().width * 0.5f, adHeight);
    const float wallHeight = std::max(bottomWall->getContentSize().height, 1e-3f);
    // The two factors multiply: a device scale of 0.8 gives 1.25, a sizing height of 134 over a
    // wall of 100 gives 134 / 67 = 2, together 2.5.
    const float wallScale =
        std::max(1.f, 1.f / board_.deviceScale()) * std::max(1.f, sizingHeight / (0.67f * wallHeight));
    bottomWall->setScale(wallScale);
    // Must follow setScale, which would overwrite this wider horizontal scale.
    bottomWall->setScaleX(std::max(wallScale, 1.5f));
    const int z = board_.layout().bottomWall;
    board_.addChild(bottomWall, z, z);
    return adHeight;
}

void Scenery::buildEggPiles(float bottom) {
    const float W = board_.visibleSize().width;
    const int z = board_.layout().eggPiles;
    leftPile_ = NodeKit::frameSprite("eggpilesheet.png");
    // The piles are anchored at their inner edges, leaving a quarter of the width free between
    // them whatever their picture's size.
    leftPile_->setAnchorPoint({1.f, 0.5f});
    leftPile_->setPosition(W * 0.375f, bottom + leftPile_->getContentSize().height * 0.5f);
    board_.addChild(leftPile_, z, z);
    rightPile_ = NodeKit::frameSprite("eggpilesheet.png");
    rightPile_->setAnchorPoint({0.f, 0.5f});
    rightPile_->setPosition(W * 0.625f, bottom + rightPile_->getContentSize().height * 0.5f);
    board_.addChild(rightPile_, z, z);
}

void Scenery::buildRope(float bottom) {
    rope_ = NodeKit::frameSprite("rope.png");
    rope_->setPosition(board_.visibleSize().width * 0.5f, bottom + board_.visibleSize().height * 0.2f);
    const int z = board_.layout().rope;
    board_.addChild(rope_, z, z);
}

void Scenery::buildSideWalls() {
    const BoardLayer::Layout z = board_.layout();
    const float W = board_.visibleSize().width;
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* left = NodeKit::frameSprite("leftwall.png");
        const float h = left->getContentSize().height;
        left->setAnchorPoint({0.f, 0.5f});
        // Pieces stack without gaps from y = 0: with h = 100 the centres lie at 50, 150, 250 and
        // 350.
        left->setPosition(0.f, h * 0.5f + static_cast<float>(i) * h);
        board_.addChild(left, z.leftWalls, z.leftWalls);
        leftWalls_.push_back(left);
        engine::Sprite* right = NodeKit::frameSprite("rightwall.png");
        const float rh = right->getContentSize().height;
        right->setAnchorPoint({1.f, 0.5f});
        right->setPosition(W + 13.f, rh * 0.5f + static_cast<float>(i) * rh);
        board_.addChild(right, z.rightWalls, z.rightWalls);
        rightWalls_.push_back(right);
    }
}

void Scenery::buildCompanion(float bottom) {
    companion_ = TankSheet::create();
    if (companion_ == nullptr) {
        engine::log("board", "the companion's pictures are missing");
        // companion_ stays null here, so users of companion() must check it.
        return;
    }
    const BoardLayer::Layout z = board_.layout();
    const Slingshot& sling = board_.sling();
    const float mamaWidth = sling.mama() != nullptr ? sling.mama()->getContentSize().width : 0.f;
    const float mamaHeight = sling.mama() != nullptr ? sling.mama()->getContentSize().height : 0.f;
    companion_->setPosition(sling.frame()->getBoundingBox().getMaxX() + 0.7f * mamaWidth, bottom + 0.6f * mamaHeight);
    board_.addChild(companion_, z.companion, z.companion);
}

// Reads 0 until buildRope has run.
float Scenery::dangerLineY() const { return rope_ != nullptr ? rope_->getPositionY() : 0.f; }
