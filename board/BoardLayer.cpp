/*
 * Runs a board in play: it lays eggs on the wall, turns touches into slingshot aim and carries the
 * shot until it lands. Each update asks the clocks first, then steps the wall, then the shot, so
 * the shot is tested against the wall as it now stands. core_ holds the eggs and the geometry,
 * sling_ the shot, and landing_ takes over once it has come to rest. The grid must be measured
 * before a row is laid, since layRow places eggs by it. Once gameEnded_ is set, updates and aiming
 * do nothing.
 */
#include "board/BoardLayer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "board/BallSprite.h"
#include "board/LandingScore.h"
#include "board/NodeKit.h"
#include "board/ShakingEggs.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/SpriteFrameCache.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/PlayedGame.h"
#include "state/RKMachine.h"

using engine::Vec2;

namespace {
constexpr int kWallEggTag = 5;

}  // namespace

BoardLayer::BoardLayer(std::unique_ptr<BoardRules> rules)
    : core_(std::move(rules)), sling_(*this), landing_(*this), scenery_(*this) {}

bool BoardLayer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize_ = engine::Director::getInstance()->getVisibleSize();
    deviceScale_ = RKMachine::getDeviceScale();
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    initResource();
    GameManager::getInstance()->resetEndingParameters();
    return true;
}

void BoardLayer::pauseTouches() { engine::Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this); }

void BoardLayer::resumeTouches() {
    engine::Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- The game's contract ---------------------------------------------------------------------------------

int BoardLayer::shownScore() const {
    if (game_ != nullptr) return static_cast<int>(game_->result().shown);
    return shownWithoutGame_;
}

void BoardLayer::showScore(double shown) {
    shownWithoutGame_ = static_cast<int>(shown);
    if (game_ != nullptr) game_->showScore(shown);
}

void BoardLayer::showRowsToGo(int rows) {
    if (game_ != nullptr) game_->showRowsToGo(rows);
}

void BoardLayer::tellGameEnded(bool cleared) {
    if (game_ != nullptr) game_->endGame(cleared);
}

// --- Dealing and laying eggs -----------------------------------------------------------------------------

BallColor BoardLayer::dealKind() { return EggDeal::kindFrom(NodeKit::randomNumber(), colourCount_); }

BallBonus BoardLayer::dealBonus() {
    return EggDeal::bonusFrom(NodeKit::randomNumber, landing_.multiplier() != 1, dealsPushUp());
}

BallSprite* BoardLayer::addWallEgg(BallColor kind, Vec2 position, float addition, int z) {
    return addWallEgg(NodeKit::eggOfKind(kind), position, addition, z);
}

// Position and shift are set before the egg joins the list, since searches and snapping read them.
// The cell is not set here: until a snap works it out, the egg keeps the one it had.
BallSprite* BoardLayer::addWallEgg(BallSprite* egg, Vec2 position, float addition, int z) {
    if (egg == nullptr) return nullptr;
    egg->setScale(kEggScale);
    egg->setPosition(position);
    egg->setAddition(addition);
    addChild(egg, z, kWallEggTag);
    core_.list().append(egg);
    return egg;
}

std::vector<BallSprite*> BoardLayer::layRow(float y, bool shifted, int z) {
    const GridGeometry& g = core_.geometry();
    // With left 20, width 40 and a half shift of 20, an unshifted row runs from x 20 to 340 and a
    // shifted one, an egg shorter, from 40 to 320.
    const int count = shifted ? 8 : 9;
    const float addition = shifted ? g.halfShift() : 0.f;
    std::vector<BallSprite*> row;
    for (int j = 0; j < count; ++j) {
        const Vec2 at(g.left + static_cast<float>(j) * g.eggWidth + addition, y);
        if (BallSprite* egg = addWallEgg(dealKind(), at, addition, z)) row.push_back(egg);
    }
    return row;
}

void BoardLayer::giveSticks(const std::vector<BoardEgg*>& eggs) {
    for (BoardEgg* egg : eggs) {
        // Only the first neighbour of the same kind counts: if it is already flagged, this egg
        // gets no stick even when another such neighbour is not.
        BoardEgg* same = core_.firstNeighbourOfKind(*egg);
        if (same != nullptr && !same->getIsAddExplosive()) static_cast<BallSprite*>(egg)->addExplosive();
    }
}

void BoardLayer::shakeRandomEggs() {
    const int wanted = ShakingEggs::count(NodeKit::randomNumber());
    const float belowRow = ShakingEggs::rowLimit(deviceScale_);
    std::vector<BoardEgg*> candidates;
    for (BoardEgg* egg : core_.list().eggs()) {
        if (static_cast<float>(egg->row()) < belowRow) candidates.push_back(egg);
    }
    // The cap lets the loop below end, as distinct indices cannot outnumber the candidates: five
    // wanted of three gives three. With no candidates the count is 0 and the modulo by zero is
    // never reached. A negative number becomes 0 before the unsigned cast.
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

void BoardLayer::restackByRow() {
    for (BoardEgg* boardEgg : core_.list().eggs()) {
        auto* egg = static_cast<BallSprite*>(boardEgg);
        // Lower rows are drawn over the rows above them: row 3 gets 27 and row 10 gets 20.
        const int z = 30 - egg->row();
        if (egg->getLocalZOrder() != z) egg->setLocalZOrder(z);
    }
}

bool BoardLayer::watchDangerLine(const std::function<void()>& onLine) {
    engine::Sprite* rope = scenery_.rope();
    if (rope == nullptr) return false;
    const float ropeTop = rope->getBoundingBox().getMaxY();
    float line = ropeTop;
    bool touching = false;
    NodeKit::BoxBottomTest test;
    for (BoardEgg* boardEgg : core_.list().eggs()) {
        auto* egg = static_cast<BallSprite*>(boardEgg);
        if (test.above(*egg, line)) continue;
        if (egg->getNumberOfRunningActions() == 0) {
            egg->runAction(engine::RepeatForever::create(engine::Blink::create(1.f, 2)));
            line = ropeTop + 3.f;
        }
        onLine();
        touching = true;
    }
    return touching;
}

void BoardLayer::dropFloatingEgg(BallSprite& egg) {
    const float p = core_.geometry().rowPitch;
    const float y = egg.getPositionY();
    // The time grows with the height, 1.05 s from y 499 and 0.525 s from 249.5, and the egg ends
    // with its centre half a pitch below the board's zero. It is not taken off the core's list
    // here.
    egg.runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveTo::create(y * 1.05f / 499.f, Vec2(egg.getPositionX(), -p * 0.5f))),
        engine::RemoveSelf::create()));
}

// --- Touches and flight ----------------------------------------------------------------------------------

void BoardLayer::update(float) {
    if (gameEnded_) return;
    // The frame's own time is ignored: each call the clocks let through advances the wall and the
    // shot by the fixed kStep.
    if (!stepClocks(kStep)) return;
    stepWall(kStep);
    flightStep(kStep);
}

bool BoardLayer::mayAim() const { return !gameEnded_ && acceptsInput() && sling_.isLoaded(); }

// Aiming works in the board's points, so the finger points where the arrow and the flight go.
Vec2 BoardLayer::boardPoint(Vec2 screenPoint) const { return convertToNodeSpace(screenPoint); }

bool BoardLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The touch is claimed even when aiming is not allowed, so its later moves and release still
    // arrive and can count if the slingshot is loaded by then.
    if (!mayAim()) return true;
    const float half = visibleSize_.width * 0.5f;
    const Vec2 at = boardPoint(touch->getLocation());
    // The second value is the finger's distance from the middle, from -1 to 1: at half 160, x 240
    // gives 0.5. onTouchMoved passes the change since the last event instead.
    sling_.aimAt(at, std::clamp((at.x - half) / half, -1.f, 1.f));
    return true;
}

void BoardLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!mayAim()) return;
    const float half = visibleSize_.width * 0.5f;
    const Vec2 at = boardPoint(touch->getLocation());
    const float moved = at.x - boardPoint(touch->getPreviousLocation()).x;
    sling_.aimAt(at, std::clamp(moved / half, -1.f, 1.f));
}

void BoardLayer::onFirstRelease() {
    started_ = true;
    SoundManager::getInstance()->stopAllMusics();
    SoundManager::getInstance()->playMusic("BGM_Game.mp3");
}

void BoardLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!mayAim()) return;
    if (!started_) onFirstRelease();
    sling_.release(boardPoint(touch->getLocation()));
}

void BoardLayer::flightStep(float dt) {
    BallSprite* shot = sling_.activeBall();
    if (gameEnded_ || shot == nullptr || !shot->getIsShooting()) return;
    // Asked before the shot moves: if it lands here, it goes straight to landing_, with no hit egg
    // to settle against.
    if (landOnCeiling(*shot)) {
        landing_.snapActiveBall();
        return;
    }
    BoardEgg* hit = core_.advanceFlight(*shot, dt, flightLeft(), flightRight());
    if (hit == nullptr) return;
    shot->snaped();
    // settleShot ends the shooting state and fixes cell and position, so it must run before
    // landing_ takes the egg over.
    core_.settleShot(*shot, *hit);
    landing_.snapActiveBall();
}
