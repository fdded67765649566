#include "board/BoardLayer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/FShake.h"
#include "app/GameManager.h"
#include "app/RKMachine.h"
#include "board/ArrowSprite.h"
#include "board/BallSprite.h"
#include "board/LandingScore.h"
#include "board/NodeKit.h"
#include "board/TankSheet.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "services/SoundManager.h"
#include "services/Vibrator.h"

using engine::Vec2;

namespace {
constexpr float kEggScale = 1.15f;
constexpr int kWallEggTag = 5;
constexpr float kPi = 3.14159265358979f;
float degrees(float radians) { return radians * 180.f / kPi; }
}  // namespace

BoardLayer::BoardLayer(std::unique_ptr<BoardRules> rules)
    : core_(std::move(rules)), combo_(core_.rules().comboWindow(), core_.rules().comboArmsDynamite()) {}

bool BoardLayer::initBoard() {
    if (!engine::Layer::init()) return false;
    visibleSize_ = engine::Director::getInstance()->getVisibleSize();
    deviceScale_ = RKMachine::getDeviceScale();
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    return true;
}

void BoardLayer::pauseTouches() { engine::Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this); }

void BoardLayer::resumeTouches() {
    engine::Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

float BoardLayer::dangerLineY() const { return rope_ != nullptr ? rope_->getPositionY() : 0.f; }

// --- Dealing -------------------------------------------------------------------------------------------

namespace {
// A board asks for eggs every frame; a kind without its picture is said once, not at every ask.
BallSprite* createEgg(BallColor kind) {
    BallSprite* egg = BallSprite::createWithColor(kind);
    static std::set<int> reported;
    if (egg == nullptr && reported.insert(static_cast<int>(kind)).second) {
        engine::log("board", "no picture for egg kind %d", static_cast<int>(kind));
    }
    return egg;
}
}  // namespace

BallColor BoardLayer::dealKind() { return EggDeal::kindFrom(NodeKit::randomNumber(), colourCount_); }

BallBonus BoardLayer::dealBonus() {
    return EggDeal::bonusFrom(NodeKit::randomNumber, multiplier_ != 1, dealsPushUp());
}

BallSprite* BoardLayer::newSlingEgg(BallColor kind, BallBonus bonus, Vec2 at, int z) {
    BallSprite* egg = createEgg(kind);
    if (egg == nullptr) return nullptr;
    egg->setBallBonus(bonus);
    egg->setScale(kEggScale);
    egg->setPosition(at);
    addChild(egg, z, z);
    return egg;
}

BallSprite* BoardLayer::addWallEgg(BallColor kind, Vec2 position, float addition, int z) {
    BallSprite* egg = createEgg(kind);
    if (egg == nullptr) return nullptr;
    egg->setScale(kEggScale);
    egg->setPosition(position);
    egg->setAddition(addition);
    addChild(egg, z, kWallEggTag);
    core_.list().append(egg);
    return egg;
}

void BoardLayer::giveSticks(const std::vector<BoardEgg*>& eggs) {
    for (BoardEgg* egg : eggs) {
        BoardEgg* same = core_.firstNeighbourOfKind(*egg);
        if (same != nullptr && !same->getIsAddExplosive()) static_cast<BallSprite*>(egg)->addExplosive();
    }
}

void BoardLayer::shakeEggs(int wanted, float belowRow) {
    std::vector<BoardEgg*> candidates;
    for (BoardEgg* egg : core_.list().eggs()) {
        if (static_cast<float>(egg->row()) < belowRow) candidates.push_back(egg);
    }
    const size_t count = std::min(static_cast<size_t>(std::max(wanted, 0)), candidates.size());
    std::set<size_t> picked;
    while (picked.size() < count) picked.insert(static_cast<size_t>(NodeKit::randomNumber()) % candidates.size());
    for (size_t index : picked) static_cast<BallSprite*>(candidates[index])->shake();
}

void BoardLayer::measureGrid() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* measure = frames->getSpriteFrameByName("egg_1.png");
    if (measure == nullptr) measure = frames->getSpriteFrameByName("ball_red.png");
    const engine::Size eggSize = measure != nullptr ? measure->getOriginalSize() : engine::Size(32.f, 32.f);
    core_.geometry() = GridGeometry::fromEggPicture(eggSize, visibleSize_.width);
}

// --- Furniture -----------------------------------------------------------------------------------------

void BoardLayer::buildBackground() {
    const float W = visibleSize_.width;
    const float H = visibleSize_.height;
    engine::Sprite* background = NodeKit::frameSprite("bg.png");
    const float bgHeight = background->getContentSize().height;
    const float bgScale = bgHeight > 0.f && H / bgHeight >= 1.f ? H / bgHeight : 1.f;
    background->setScale(bgScale);
    background->setPosition(W * 0.5f, bgHeight * bgScale * 0.5f);
    const int z = layout().background;
    addChild(background, z, z);
}

float BoardLayer::buildBottomWall() {
    const float adHeight = RKMachine::getAdHeight();
    engine::Sprite* bottomWall = NodeKit::frameSprite("bottom_wall.png");
    bottomWall->setAnchorPoint({0.5f, 1.f});
    bottomWall->setPosition(visibleSize_.width * 0.5f, adHeight);
    const float wallHeight = std::max(bottomWall->getContentSize().height, 1e-3f);
    const float wallScale = std::max(1.f, 1.f / deviceScale_) * std::max(1.f, adHeight / (0.67f * wallHeight));
    bottomWall->setScale(wallScale);
    bottomWall->setScaleX(std::max(wallScale, 1.5f));
    const int z = layout().bottomWall;
    addChild(bottomWall, z, z);
    return adHeight;
}

void BoardLayer::buildEggPiles(float bottom) {
    const float W = visibleSize_.width;
    const int z = layout().eggPiles;
    leftPile_ = NodeKit::frameSprite("eggpilesheet.png");
    leftPile_->setAnchorPoint({1.f, 0.5f});
    leftPile_->setPosition(W * 0.375f, bottom + leftPile_->getContentSize().height * 0.5f);
    addChild(leftPile_, z, z);
    rightPile_ = NodeKit::frameSprite("eggpilesheet.png");
    rightPile_->setAnchorPoint({0.f, 0.5f});
    rightPile_->setPosition(W * 0.625f, bottom + rightPile_->getContentSize().height * 0.5f);
    addChild(rightPile_, z, z);
}

void BoardLayer::buildRope(float bottom) {
    rope_ = NodeKit::frameSprite("rope.png");
    rope_->setPosition(visibleSize_.width * 0.5f, bottom + visibleSize_.height * 0.2f);
    const int z = layout().rope;
    addChild(rope_, z, z);
}

void BoardLayer::buildSideWalls() {
    const Layout z = layout();
    const float W = visibleSize_.width;
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* left = NodeKit::frameSprite("leftwall.png");
        const float h = left->getContentSize().height;
        left->setAnchorPoint({0.f, 0.5f});
        left->setPosition(0.f, h * 0.5f + static_cast<float>(i) * h);
        addChild(left, z.leftWalls, z.leftWalls);
        leftWalls_.push_back(left);
        engine::Sprite* right = NodeKit::frameSprite("rightwall.png");
        const float rh = right->getContentSize().height;
        right->setAnchorPoint({1.f, 0.5f});
        right->setPosition(W + 13.f, rh * 0.5f + static_cast<float>(i) * rh);
        addChild(right, z.rightWalls, z.rightWalls);
        rightWalls_.push_back(right);
    }
}

// --- Slingshot cluster ------------------------------------------------------------------------------------

void BoardLayer::startBobbing(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(0.35f, Vec2(0.f, 9.f))),
        engine::EaseSineInOut::create(engine::MoveBy::create(0.35f, Vec2(0.f, -9.f))))));
}

void BoardLayer::buildSlingshot(float bottom) {
    const Layout z = layout();
    const float W = visibleSize_.width;
    slingshot_ = NodeKit::frameSprite("Slingshot.png");
    slingshot_->setPosition(W * 0.5f, bottom + 0.35f * slingshot_->getContentSize().height);
    addChild(slingshot_, z.slingshot, z.slingshot);
    const engine::Rect box = slingshot_->getBoundingBox();
    restPoint_ = {box.getMidX(), box.getMidY() - 20.f};
    pivot_ = {box.getMidX(), box.getMaxY() - 16.f};

    arrow_ = ArrowSprite::create();
    arrow_->setAnchorPoint({0.5f, 0.f});
    arrow_->setPosition(box.getMidX(), restPoint_.y + 5.f);
    addChild(arrow_, z.arrow, z.arrow);

    activeBall_ = newSlingEgg(dealKind(), BallMarking::None, restPoint_, z.loadedEgg);

    rubberLeft_ = NodeKit::frameSprite("rubber.png");
    rubberLeft_->setAnchorPoint({0.05f, 0.5f});
    rubberLeft_->setPosition(box.getMinX() + 10.f, box.getMaxY() - 28.f);
    addChild(rubberLeft_, z.rubberLeft, z.rubberLeft);
    rubberRight_ = NodeKit::frameSprite("rubber.png");
    rubberRight_->setAnchorPoint({0.95f, 0.5f});
    rubberRight_->setPosition(box.getMaxX() - 10.f, box.getMaxY() - 28.f);
    addChild(rubberRight_, z.rubberRight, z.rubberRight);

    hand_ = NodeKit::frameSprite("hand_middle.png");
    hand_->setAnchorPoint({0.5f, 0.95f});
    hand_->setPosition(restPoint_);
    addChild(hand_, z.hand, z.hand);

    dinosaur_ = NodeKit::frameSprite("steggy.png");
    dinosaur_->setPosition(box.getMinX() - 0.775f * dinosaur_->getContentSize().width,
                           bottom + 0.6f * dinosaur_->getContentSize().height);
    addChild(dinosaur_, z.dinosaur, z.dinosaur);

    // The very first next egg has no marking.
    nextBall_ = BallSprite::createWithColor(dealKind());
    if (nextBall_ != nullptr) {
        nextBall_->setScale(kEggScale);
        const engine::Rect dino = dinosaur_->getBoundingBox();
        const engine::Rect egg = nextBall_->getBoundingBox();
        nextPoint_ = {dino.getMaxX() - 0.45f * egg.size.width, dino.getMidY() + 0.1f * egg.size.height};
        nextBall_->setPosition(nextPoint_);
        addChild(nextBall_, z.nextEgg, z.nextEgg);
        startBobbing(nextBall_);
    }
    startBobbing(dinosaur_);
    updateRubersAndHand(0.f);
}

void BoardLayer::buildCompanion(float bottom) {
    companion_ = TankSheet::create();
    if (companion_ == nullptr) {
        engine::log("board", "the companion's pictures are missing");
        return;
    }
    const Layout z = layout();
    const float dinoWidth = dinosaur_ != nullptr ? dinosaur_->getContentSize().width : 0.f;
    const float dinoHeight = dinosaur_ != nullptr ? dinosaur_->getContentSize().height : 0.f;
    companion_->setPosition(slingshot_->getBoundingBox().getMaxX() + 0.7f * dinoWidth, bottom + 0.6f * dinoHeight);
    addChild(companion_, z.companion, z.companion);
}

void BoardLayer::updateRubersAndHand(float pull) {
    if (activeBall_ == nullptr) return;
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
    const float leftWidth = std::max(rubberLeft_->getContentSize().width, 1e-3f);
    const float rightWidth = std::max(rubberRight_->getContentSize().width, 1e-3f);
    const Vec2 l = rubberLeft_->getPosition();
    const Vec2 r = rubberRight_->getPosition();
    rubberLeft_->setScaleX(l.distance(a) / leftWidth);
    rubberLeft_->setRotation(180.f - degrees(std::atan2(l.y - a.y, l.x - a.x)));
    rubberRight_->setScaleX(r.distance(b) / rightWidth);
    rubberRight_->setRotation(180.f - degrees(std::atan2(b.y - r.y, b.x - r.x)));
    if (pull < 0.f) {
        rubberRight_->setScaleY(1.f - 0.3f * std::fabs(pull));
    } else if (pull > 0.f) {
        rubberLeft_->setScaleY(1.f - 0.3f * pull);
    } else {
        rubberLeft_->setScaleY(1.f);
        rubberRight_->setScaleY(1.f);
    }
}

// --- Touches -------------------------------------------------------------------------------------------

void BoardLayer::aimAt(Vec2 touch, float inputTerm) {
    const float w = core_.geometry().eggWidth;
    float pull = w > 0.f ? (activeBall_->getPositionX() - restPoint_.x) / w : 0.f;
    Vec2 aim;
    if (touch.y > pivot_.y + core_.geometry().rowPitch) {
        aim = (touch - arrow_->getPosition()).normalized();
        pull -= inputTerm;
    } else {
        aim = (pivot_ - touch).normalized();
        pull += inputTerm;
    }
    pull = std::clamp(pull, -1.f, 1.f);
    const float x = restPoint_.x + pull * w;
    const float angle = std::atan2(activeBall_->getPositionY() - pivot_.y, x - pivot_.x);
    activeBall_->setPosition(x, pivot_.y + std::fabs(restPoint_.y - pivot_.y) * std::sin(angle));
    updateRubersAndHand(pull);
    arrow_->setRotation(90.f - degrees(std::atan2(aim.y, aim.x)));
    arrow_->updateScaleX(arrow_->getPosition().distance(touch));
}

bool BoardLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameEnded_ || !acceptsInput() || activeBall_ == nullptr || activeBall_->getIsShooting()) return true;
    const float half = visibleSize_.width * 0.5f;
    aimAt(touch->getLocation(), std::clamp((touch->getLocation().x - half) / half, -1.f, 1.f));
    return true;
}

void BoardLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (gameEnded_ || !acceptsInput() || activeBall_ == nullptr || activeBall_->getIsShooting()) return;
    const float half = visibleSize_.width * 0.5f;
    aimAt(touch->getLocation(), std::clamp(touch->getDelta().x / half, -1.f, 1.f));
}

void BoardLayer::onFirstRelease() {
    started_ = true;
    SoundManager::getInstance()->stopAllMusics();
    SoundManager::getInstance()->playMusic("BGM_Game.mp3");
}

void BoardLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (gameEnded_ || !acceptsInput() || activeBall_ == nullptr || activeBall_->getIsShooting()) return;
    if (!started_) onFirstRelease();
    const Vec2 at = touch->getLocation();
    Vec2 direction = at.y < pivot_.y ? (pivot_ - at).normalized() : (at - activeBall_->getPosition()).normalized();
    direction.y = std::max(direction.y, 0.25f);
    arrow_->setRotation(90.f - degrees(std::atan2(direction.y, direction.x)));
    activeBall_->startMove(direction, 0.f, 0.f);
    activeBall_->setLocalZOrder(layout().flyingEgg);
    for (engine::Sprite* band : {rubberLeft_, rubberRight_}) {
        band->runAction(engine::RotateTo::create(0.035f, 0.f));
        band->runAction(engine::ScaleTo::create(0.035f, band->getScaleX(), 1.f));
    }
    arrow_->setRotation(0.f);
    arrow_->updateScaleX(1.f);
    animateThenSpawnNewBall();
    NodeKit::playEffect("SE_Shot.mp3");
}

void BoardLayer::animateThenSpawnNewBall() {
    const float adHeight = RKMachine::getAdHeight();
    if (dinosaur_ != nullptr) {
        dinosaur_->stopAllActions();
        const float h = dinosaur_->getBoundingBox().size.height;
        const float x = dinosaur_->getPositionX();
        dinosaur_->runAction(engine::Sequence::create(engine::MoveTo::create(0.15f, Vec2(x, -0.5f * h)),
                                                      engine::MoveTo::create(0.075f, Vec2(x, adHeight + 0.6f * h))));
    }
    copyWanted_ = true;
    if (nextBall_ == nullptr) {
        spawnBulletBall();
        return;
    }
    nextBall_->stopAllActions();
    nextBall_->runAction(engine::Sequence::create(
        engine::JumpTo::create(0.15f, restPoint_, 1.5f * core_.geometry().rowPitch, 1),
        engine::CallFunc::create([this] { spawnBulletBall(); })));
}

void BoardLayer::removeLoadedCopy() {
    if (loadedCopy_ == nullptr) return;
    loadedCopy_->removeFromParent();
    loadedCopy_ = nullptr;
}

void BoardLayer::spawnBulletBall() {
    const Layout z = layout();
    removeLoadedCopy();
    if (copyWanted_ && nextBall_ != nullptr) {
        copyWanted_ = false;
        loadedCopy_ = newSlingEgg(nextBall_->getBallColor(), nextBall_->getBallBonus(), restPoint_, z.loadedEgg);
    }
    if (nextBall_ != nullptr) nextBall_->removeFromParent();
    const BallColor kind = dealKind();
    const BallBonus bonus = dealBonus();
    nextBall_ = newSlingEgg(kind, bonus, Vec2(nextPoint_.x, 0.f), z.nextEgg);
    // The bobs start at once; they add to the moves still running (the egg's move in, the dinosaur's return).
    if (nextBall_ != nullptr) {
        nextBall_->runAction(engine::MoveTo::create(0.075f, nextPoint_));
        startBobbing(nextBall_);
    }
    if (dinosaur_ != nullptr) startBobbing(dinosaur_);
    updateRubersAndHand(0.f);
}

void BoardLayer::replaceActiveBall() {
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
        copyWanted_ = false;
    }
    activeBall_ = newSlingEgg(kind, bonus, restPoint_, layout().loadedEgg);
    updateRubersAndHand(0.f);
}

// --- Flight --------------------------------------------------------------------------------------------

void BoardLayer::flightStep(float dt) {
    if (gameEnded_ || activeBall_ == nullptr || !activeBall_->getIsShooting()) return;
    if (landOnCeiling(*activeBall_)) {
        snapActiveBall();
        return;
    }
    BoardEgg* hit = core_.advanceFlight(*activeBall_, dt, flightLeft(), flightRight());
    if (hit == nullptr) return;
    activeBall_->snaped();
    core_.settleShot(*activeBall_, *hit);
    snapActiveBall();
}

void BoardLayer::stepComboAndScore(float dt) {
    combo_.tick(dt);
    const int shown = shownScore();
    const int next = score_.updateScore(dt, shown);
    if (next != shown) showScore(next);
}

// --- Landing -------------------------------------------------------------------------------------------

void BoardLayer::addExplosion(Vec2 at, float scale) {
    engine::Sprite* explosion = NodeKit::frameSprite("Explosion_1.png");
    explosion->setPosition(at);
    explosion->setScale(scale);
    const int z = layout().explosion;
    addChild(explosion, z, z);
    engine::Animate* frames = RKMachine::createAnimate("Explosion_%d.png", 1, 15, 0.075f);
    explosion->runAction(engine::Sequence::create(frames, engine::RemoveSelf::create()));
}

void BoardLayer::blast(BallSprite& dynamite, LandingReport& report, int& base) {
    const std::vector<BoardEgg*> reach = core_.blastReach(dynamite);
    int index = 0;
    for (BoardEgg* egg : reach) {
        if (index++ < 3) NodeKit::playEffect("SE_BreakEgg.mp3");
        core_.list().remove(egg);
        static_cast<BallSprite*>(egg)->breakEggAnimation(1.05f, true, false);
    }
    NodeKit::playEffect("SE_Explode.mp3");
    SystemHelper::Vibrator::makeVibrateLight();
    addExplosion(dynamite.getPosition(), 3.f);
    base = LandingScore::kBlastPoints;
    report.blasted = true;
}

int BoardLayer::breakGroup(const std::vector<BoardEgg*>& group, bool& pushUp, int& badge) {
    int hatchlings = 0;
    if (hatchesShakingEggs()) {
        for (BoardEgg* egg : group) {
            if (!egg->getIsShaking()) continue;
            ++hatchlings;
            GameManager* game = GameManager::getInstance();
            game->setBabiesHatched(game->getBabiesHatched() + 1);
        }
    }
    calculateCombo();
    if (companion_ != nullptr) companion_->shot(static_cast<int>(group.size()));
    NodeKit::playEffect("SE_Explosion.mp3");
    int index = 0;
    for (BoardEgg* egg : group) {
        if (index++ < 3) NodeKit::playEffect("SE_BreakEgg.mp3");
        const BallBonus bonus = egg->getBallBonus();
        if (bonus == BallMarking::PushUp) pushUp = true;
        if (bonus >= BallMarking::FirstMultiplier && bonus <= BallMarking::LastMultiplier) {
            multiplier_ = bonus;
            badge = bonus;
        }
        core_.list().remove(egg);
        auto* sprite = static_cast<BallSprite*>(egg);
        addExplosion(sprite->getPosition(), 1.45f);
        sprite->breakEggAnimation(1.05f, true, multiplier_ != 1);
    }
    return hatchlings;
}

void BoardLayer::dropFloating(const std::vector<BoardEgg*>& floating) {
    const float p = core_.geometry().rowPitch;
    for (BoardEgg* egg : floating) {
        core_.list().remove(egg);
        auto* sprite = static_cast<BallSprite*>(egg);
        const float y = sprite->getPositionY();
        sprite->runAction(engine::Sequence::create(
            engine::EaseSineIn::create(engine::MoveTo::create(y * 1.05f / 499.f, Vec2(sprite->getPositionX(), -p * 0.5f))),
            engine::RemoveSelf::create()));
    }
}

void BoardLayer::pushWallUp() {
    stopAllActions();
    wallRising_ = true;
    SystemHelper::Vibrator::makeVibrateSuperLight();
    runAction(engine::Sequence::create(FShake::actionWithDuration(2.f, 1.f),
                                       engine::CallFunc::create([this] { wallRising_ = false; })));
    NodeKit::after(this, 0.25f, [] { NodeKit::playEffect("SE_MoveUp.mp3"); });
}

void BoardLayer::showMultiplierBadge(int multiplier) {
    multiplier_ = multiplier;
    if (badge_ != nullptr) {
        badge_->removeFromParent();
        badge_ = nullptr;
    }
    const std::string picture = NodeKit::frameName("bonus_view_%02d.png", multiplier);
    badge_ = NodeKit::frameSprite(picture);
    badge_->setAnchorPoint({1.25f, 0.5f});
    const int z = layout().badge;
    const engine::Size size = badge_->getContentSize();
    badge_->setPosition(2.f * size.width, dangerLineY() + 0.5f * size.height);
    badge_->setOpacity(0);
    badge_->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.f, 360.f)));
    engine::Sprite* spinner = NodeKit::frameSprite(picture);
    spinner->setPosition(size.width * 0.5f, size.height * 0.5f);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.f, -360.f)));
    badge_->addChild(spinner);
    addChild(badge_, z, z);
    badge_->setScale(0.1f);
    engine::Sprite* self = badge_;
    badge_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.5f), engine::DelayTime::create(20.f),
        engine::CallFunc::create([this] { multiplier_ = 1; }), engine::ScaleTo::create(0.1f, 0.f),
        engine::CallFunc::create([this, self] {
            if (badge_ == self) badge_ = nullptr;
        }),
        engine::RemoveSelf::create()));
}

void BoardLayer::dynamiteShake() {
    runAction(FShake::actionWithDuration(0.3f, 5.f));
    const float rise = 0.15f * visibleSize_.height;
    for (BoardEgg* egg : core_.list().eggs()) {
        static_cast<BallSprite*>(egg)->runAction(engine::EaseSineOut::create(engine::MoveBy::create(0.25f, Vec2(0.f, rise))));
    }
}

void BoardLayer::showPointsLabel(int total, Vec2 at) {
    engine::Label* label =
        engine::Label::createWithTTF(LandingScore::labelText(total, multiplier_), "CarterOne.ttf", 23);
    if (label == nullptr) return;
    const int z = layout().pointsLabel;
    label->setPosition(at);
    label->setScale(1.5f);
    addChild(label, z, z);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.9f, Vec2(0.f, 6.f)),
                              engine::Sequence::create(engine::TintTo::create(0.3f, 251, 0, 0),
                                                       engine::TintTo::create(0.3f, 0, 255, 0),
                                                       engine::TintTo::create(0.3f, 0, 0, 255))),
        engine::RemoveSelf::create()));
}

void BoardLayer::armDynamite() {
    NodeKit::playEffect("SE_Thunderbolt.mp3");
    SystemHelper::Vibrator::makeVibrateSuperLight();
    pauseTouches();
    dynamiteReady_ = false;
    if (activeBall_ == nullptr) {
        resumeTouches();
        return;
    }
    activeBall_->transformToBoom();
    const Layout z = layout();
    engine::Sprite* bolt = NodeKit::frameSprite("bolt.png");
    bolt->setPosition(activeBall_->getPositionX(), activeBall_->getPositionY() + 1.25f * bolt->getContentSize().height);
    addChild(bolt, z.bolt, z.bolt);
    bolt->runAction(engine::Blink::create(1.24f, 5));
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B::BLACK);
    engine::LayerColor* white = engine::LayerColor::create(engine::Color4B::WHITE);
    addChild(black, z.flash, z.flash);
    addChild(white, z.flash, z.flash);
    white->runAction(engine::Sequence::create(engine::Blink::create(0.75f, 3), engine::CallFunc::create([this, black, bolt] {
        resumeTouches();
        black->removeFromParent();
        bolt->removeFromParent();
    }),
                                              engine::RemoveSelf::create()));
}

void BoardLayer::calculateCombo() {
    GameManager* game = GameManager::getInstance();
    int best = game->getBestComboName();
    const ComboBreak result = combo_.calculateCombo(best);
    game->setBestComboName(best);
    if (result.sound != nullptr) {
        const std::string sound = result.sound;
        NodeKit::after(this, ComboCounter::kAnnounceDelay, [sound] { NodeKit::playEffect(sound); });
    }
    if (result.vibrateLight) SystemHelper::Vibrator::makeVibrateLight();
    if (result.vibrateSuperLight) SystemHelper::Vibrator::makeVibrateSuperLight();
    if (result.armsDynamite) dynamiteReady_ = true;
}

void BoardLayer::addScore(int points) { score_.addScore(points, shownScore()); }

void BoardLayer::snapActiveBall() {
    BallSprite* egg = activeBall_;
    if (egg == nullptr || gameEnded_) return;
    egg->snaped();
    if (isVoidShot(*egg)) {
        egg->removeFromParent();
        activeBall_ = nullptr;
        replaceActiveBall();
        return;
    }
    NodeKit::playEffect("SE_Button_1.mp3");
    core_.list().append(egg);

    LandingReport report;
    report.egg = egg;
    int base = 0;
    bool pushUp = false;
    int badge = 0;
    if (egg->getBallColor() == BallKind::Dynamite) {
        blast(*egg, report, base);
    } else {
        const std::vector<BoardEgg*> group = core_.getListCluster(*egg, true, true);
        report.groupSize = static_cast<int>(group.size());
        if (group.size() < 3) {
            if (BoardEgg* same = core_.firstNeighbourOfKind(*egg); same != nullptr && !same->getIsAddExplosive()) {
                egg->addExplosive();
            }
        } else {
            report.groupBroke = true;
            const int hatchlings = breakGroup(group, pushUp, badge);
            base = LandingScore::groupPoints(static_cast<int>(group.size()), hatchlings);
        }
    }

    const std::vector<BoardEgg*> floating = core_.getListFloatingBalls();
    report.floating = static_cast<int>(floating.size());
    dropFloating(floating);

    const float p = core_.geometry().rowPitch;
    if (egg->getPositionY() < dangerLineY() - 1.25f * p && core_.list().contains(egg)) {
        core_.list().remove(egg);
        egg->breakEggAnimation(1.05f, true, false);
    }
    afterLandingResolved(report);
    if (pushUp) pushWallUp();
    if (badge > 1) showMultiplierBadge(badge);
    if (report.blasted) dynamiteShake();

    report.total = base + LandingScore::kFloatingPoints * report.floating;
    if (report.total > 0) {
        winPoints(report.total);
        showPointsLabel(report.total, egg->getPosition());
    }
    replaceActiveBall();
    if (dynamiteReady_) armDynamite();
    afterReload(report);
}
