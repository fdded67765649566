/*
 * Runs the shot cycle of a board's slingshot. aimAt moves the loaded egg, bands, hand and arrow
 * with the touch; release sends activeBall_ off and starts the next egg's jump, whose end calls
 * spawnBulletBall to stand a copy in the slingshot and deal a new next egg. replaceActiveBall then
 * makes the new activeBall_ from that copy, or from the next egg if no copy stands there. The eggs
 * are held as plain pointers to children of the board. build has to run first, since aiming and
 * reloading use its sprites and points.
 */
#include "board/Slingshot.h"

#include <algorithm>
#include <cmath>

#include "board/ArrowSprite.h"
#include "board/BallSprite.h"
#include "board/BoardLayer.h"
#include "board/NodeKit.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "state/RKMachine.h"

using engine::Vec2;

namespace {
constexpr float kPi = 3.14159265358979f;
float degrees(float radians) { return radians * 180.f / kPi; }
}  // namespace

BallSprite* Slingshot::newEgg(BallColor kind, BallBonus bonus, Vec2 at, int z) {
    BallSprite* egg = NodeKit::eggOfKind(kind);
    if (egg == nullptr) return nullptr;
    egg->setBallBonus(bonus);
    egg->setScale(BoardLayer::kEggScale);
    egg->setPosition(at);
    board_.addChild(egg, z, z);
    return egg;
}

// The two relative moves cancel out, up 9 and down 9 in 0.7 s. A loop stopped halfway leaves its
// offset behind, so follow a stop with a move to an absolute point, as animateThenSpawnNewBall
// does.
void Slingshot::startBobbing(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(0.35f, Vec2(0.f, 9.f))),
        engine::EaseSineInOut::create(engine::MoveBy::create(0.35f, Vec2(0.f, -9.f))))));
}

void Slingshot::build(float bottom) {
    const BoardLayer::Layout z = board_.layout();
    const float W = board_.visibleSize().width;
    frame_ = NodeKit::frameSprite("Slingshot.png");
    frame_->setPosition(W * 0.5f, bottom + 0.35f * frame_->getContentSize().height);
    board_.addChild(frame_, z.slingshot, z.slingshot);
    const engine::Rect box = frame_->getBoundingBox();
    // With a frame box from y 100 to 300 the rest point lies at 180 and the pivot at 284; aimAt
    // uses that distance of 104 as the radius of the pull.
    restPoint_ = {box.getMidX(), box.getMidY() - 20.f};
    pivot_ = {box.getMidX(), box.getMaxY() - 16.f};

    arrow_ = ArrowSprite::create();
    arrow_->setAnchorPoint({0.5f, 0.f});
    arrow_->setPosition(box.getMidX(), restPoint_.y + 5.f);
    board_.addChild(arrow_, z.arrow, z.arrow);

    activeBall_ = newEgg(board_.dealKind(), BallMarking::None, restPoint_, z.loadedEgg);

    rubberLeft_ = NodeKit::frameSprite("rubber.png");
    rubberLeft_->setAnchorPoint({0.05f, 0.5f});
    rubberLeft_->setPosition(box.getMinX() + 10.f, box.getMaxY() - 28.f);
    board_.addChild(rubberLeft_, z.rubberLeft, z.rubberLeft);
    rubberRight_ = NodeKit::frameSprite("rubber.png");
    rubberRight_->setAnchorPoint({0.95f, 0.5f});
    rubberRight_->setPosition(box.getMaxX() - 10.f, box.getMaxY() - 28.f);
    board_.addChild(rubberRight_, z.rubberRight, z.rubberRight);

    hand_ = NodeKit::frameSprite("hand_middle.png");
    hand_->setAnchorPoint({0.5f, 0.95f});
    hand_->setPosition(restPoint_);
    board_.addChild(hand_, z.hand, z.hand);

    mama_ = NodeKit::frameSprite("steggy.png");
    mama_->setPosition(box.getMinX() - 0.775f * mama_->getContentSize().width, bottom + 0.6f * mama_->getContentSize().height);
    board_.addChild(mama_, z.dinosaur, z.dinosaur);

    // The very first next egg has no marking.
    nextBall_ = BallSprite::createWithColor(board_.dealKind());
    if (nextBall_ != nullptr) {
        // Scaled before it is measured, because nextPoint_ depends on the egg's drawn size. With
        // Mama's right edge at 100 and an egg 40 wide, x is 100 - 18 = 82.
        nextBall_->setScale(BoardLayer::kEggScale);
        const engine::Rect mama = mama_->getBoundingBox();
        const engine::Rect egg = nextBall_->getBoundingBox();
        nextPoint_ = {mama.getMaxX() - 0.45f * egg.size.width, mama.getMidY() + 0.1f * egg.size.height};
        nextBall_->setPosition(nextPoint_);
        board_.addChild(nextBall_, z.nextEgg, z.nextEgg);
        startBobbing(nextBall_);
    }
    startBobbing(mama_);
    updateRubersAndHand(0.f);
}

// activeBall_ stays set while the shot flies, so a null test alone would not do. aimAt and release
// use activeBall_ unchecked and need an egg here.
bool Slingshot::isLoaded() const { return activeBall_ != nullptr && !activeBall_->getIsShooting(); }

void Slingshot::updateRubersAndHand(float pull) {
    if (activeBall_ == nullptr) return;
    // A pull of 0 means the rest point even if activeBall_ is a shot in flight; spawnBulletBall
    // relies on this. For other pulls the egg must be moved before this call.
    const Vec2 end = pull == 0.f ? restPoint_ : activeBall_->getPosition();
    hand_->setPosition(end);
    if (pull <= -0.5f) {
        hand_->setSpriteFrame("hand_left.png");
    } else if (pull >= 0.5f) {
        hand_->setSpriteFrame("hand_right.png");
    } else {
        hand_->setSpriteFrame("hand_middle.png");
    }
    const float halfEgg = activeBall_->getBoundingBox().size.height * 0.5f;
    const Vec2 a(end.x - 5.f, end.y - halfEgg + 5.f);
    const Vec2 b(end.x + 5.f, end.y - halfEgg + 5.f);
    // The floor keeps the divisions below finite for a picture without width. A band 60 wide whose
    // fixed end is 90 from the egg gets scale 1.5.
    const float leftWidth = std::max(rubberLeft_->getContentSize().width, 1e-3f);
    const float rightWidth = std::max(rubberRight_->getContentSize().width, 1e-3f);
    const Vec2 l = rubberLeft_->getPosition();
    const Vec2 r = rubberRight_->getPosition();
    rubberLeft_->setScaleX(l.distance(a) / leftWidth);
    rubberLeft_->setRotation(180.f - degrees(std::atan2(l.y - a.y, l.x - a.x)));
    rubberRight_->setScaleX(r.distance(b) / rightWidth);
    rubberRight_->setRotation(180.f - degrees(std::atan2(b.y - r.y, b.x - r.x)));
    // The band being stretched gets thinner: a pull of -0.5 leaves the right one 0.85 of its
    // height, a full pull 0.7.
    if (pull < 0.f) {
        rubberRight_->setScaleY(1.f - 0.3f * std::fabs(pull));
    } else if (pull > 0.f) {
        rubberLeft_->setScaleY(1.f - 0.3f * pull);
    } else {
        rubberLeft_->setScaleY(1.f);
        rubberRight_->setScaleY(1.f);
    }
}

void Slingshot::aimAt(Vec2 touch, float inputTerm) {
    const GridGeometry& g = board_.core().geometry();
    const float w = g.eggWidth;
    // Read back from where the egg stands, so successive touches add up. With an egg 60 wide
    // standing 15 right of rest, pull is 0.25; a low touch with inputTerm 0.5 makes it 0.75 and
    // puts the egg 45 to the right.
    float pull = w > 0.f ? (activeBall_->getPositionX() - restPoint_.x) / w : 0.f;
    Vec2 aim;
    // A touch more than a row above the pivot is aimed at directly. A lower one draws the
    // slingshot back: the aim runs from the touch through the pivot, and inputTerm counts the
    // other way.
    if (touch.y > pivot_.y + g.rowPitch) {
        aim = (touch - arrow_->getPosition()).normalized();
        pull -= inputTerm;
    } else {
        aim = (pivot_ - touch).normalized();
        pull += inputTerm;
    }
    pull = std::clamp(pull, -1.f, 1.f);
    const float x = restPoint_.x + pull * w;
    // Lifts the egg as it goes sideways. At pull 0 it hangs straight under the pivot, the sine is
    // -1 and the height is that of the rest point; to the side the sine is nearer 0.
    const float angle = std::atan2(activeBall_->getPositionY() - pivot_.y, x - pivot_.x);
    activeBall_->setPosition(x, pivot_.y + std::fabs(restPoint_.y - pivot_.y) * std::sin(angle));
    updateRubersAndHand(pull);
    arrow_->setRotation(90.f - degrees(std::atan2(aim.y, aim.x)));
    arrow_->updateScaleX(arrow_->getPosition().distance(touch));
}

void Slingshot::release(Vec2 at) {
    Vec2 direction = at.y < pivot_.y ? (pivot_ - at).normalized() : (at - activeBall_->getPosition()).normalized();
    // Keeps the shot climbing: a flat (1, 0) becomes (1, 0.25), about 14 degrees above the
    // horizontal. The vector is not normalised again, so it can be slightly longer than 1.
    direction.y = std::max(direction.y, 0.25f);
    arrow_->setRotation(90.f - degrees(std::atan2(direction.y, direction.x)));
    activeBall_->startMove(direction, 0.f, 0.f);
    activeBall_->setLocalZOrder(board_.layout().flyingEgg);
    for (engine::Sprite* band : {rubberLeft_, rubberRight_}) {
        band->runAction(engine::RotateTo::create(0.035f, 0.f));
        band->runAction(engine::ScaleTo::create(0.035f, band->getScaleX(), 1.f));
    }
    arrow_->setRotation(0.f);
    arrow_->updateScaleX(1.f);
    animateThenSpawnNewBall();
    NodeKit::playEffect("SE_Shot.mp3");
}

void Slingshot::animateThenSpawnNewBall() {
    const float adHeight = RKMachine::getAdHeight();
    if (mama_ != nullptr) {
        // The bob must end first, or it would add to the drop and return that follow.
        mama_->stopAllActions();
        const float h = mama_->getBoundingBox().size.height;
        const float x = mama_->getPositionX();
        mama_->runAction(engine::Sequence::create(engine::MoveTo::create(0.15f, Vec2(x, -0.5f * h)),
                                                  engine::MoveTo::create(0.075f, Vec2(x, adHeight + 0.6f * h))));
    }
    copyWanted_ = true;
    if (nextBall_ == nullptr) {
        spawnBulletBall();
        return;
    }
    nextBall_->stopAllActions();
    // The reload hangs on this egg's own actions, so stopping them, as hide does, also cancels
    // spawnBulletBall. The callback holds a plain this, so the Slingshot must outlive the jump.
    nextBall_->runAction(engine::Sequence::create(
        engine::JumpTo::create(0.15f, restPoint_, 1.5f * board_.core().geometry().rowPitch, 1),
        engine::CallFunc::create([this] { spawnBulletBall(); })));
}

void Slingshot::removeLoadedCopy() {
    if (loadedCopy_ == nullptr) return;
    loadedCopy_->removeFromParent();
    loadedCopy_ = nullptr;
}

void Slingshot::spawnBulletBall() {
    if (!board_.canDeal()) return;
    const BoardLayer::Layout z = board_.layout();
    removeLoadedCopy();
    // The copy takes its kind and marking from nextBall_, so it has to be made before that egg is
    // removed below.
    if (copyWanted_ && nextBall_ != nullptr) {
        copyWanted_ = false;
        loadedCopy_ = newEgg(nextBall_->getBallColor(), nextBall_->getBallBonus(), restPoint_, z.loadedEgg);
    }
    if (nextBall_ != nullptr) nextBall_->removeFromParent();
    const BallColor kind = board_.dealKind();
    const BallBonus bonus = board_.dealBonus();
    nextBall_ = newEgg(kind, bonus, Vec2(nextPoint_.x, 0.f), z.nextEgg);
    // The bobs start at once; they add to the moves still running (the egg's move in, Mama's return).
    if (nextBall_ != nullptr) {
        nextBall_->runAction(engine::MoveTo::create(0.075f, nextPoint_));
        startBobbing(nextBall_);
    }
    // Relies on animateThenSpawnNewBall having stopped her earlier loop, since two loops would add
    // up.
    if (mama_ != nullptr) startBobbing(mama_);
    updateRubersAndHand(0.f);
}

void Slingshot::replaceActiveBall() {
    BallColor kind = BallKind::Red;
    BallBonus bonus = BallMarking::None;
    if (loadedCopy_ != nullptr) {
        kind = loadedCopy_->getBallColor();
        bonus = loadedCopy_->getBallBonus();
        removeLoadedCopy();
    } else {
        if (nextBall_ != nullptr) {
            kind = nextBall_->getBallColor();
            bonus = nextBall_->getBallBonus();
        }
        // The loaded egg is made directly here, so the wish for a copy is withdrawn; otherwise the
        // spawnBulletBall still to come would put a second egg on the same spot.
        copyWanted_ = false;
    }
    // Only the pointer is replaced; the egg it named before is not removed from the board here.
    activeBall_ = newEgg(kind, bonus, restPoint_, board_.layout().loadedEgg);
    updateRubersAndHand(0.f);
}

void Slingshot::hide() {
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{arrow_, hand_, rubberLeft_, rubberRight_, loadedCopy_, activeBall_}) {
        if (node != nullptr) node->setVisible(false);
    }
    if (nextBall_ != nullptr) {
        nextBall_->stopAllActions();
        nextBall_->setVisible(false);
    }
}
