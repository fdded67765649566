/*
 * Runs the endless board: it fills the wall, sinks it towards the rope, tops it up and ends the
 * game. The work of a step is split between stepClocks, which may end the game, and stepWall,
 * which moves the eggs and then adds rows. The two meet in the rope countdown: the wall pass
 * starts or clears it, and the clock pass runs it down. The first release sets the wall moving,
 * and contact with the danger line halts it until the line is clear again.
 */
#include "modes/GameLayer.h"

#include <algorithm>

#include "board/BallSprite.h"
#include "board/NodeKit.h"
#include "board/TankSheet.h"
#include "common/FShake.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "modes/Whirley.h"
#include "services/SoundManager.h"
#include "services/Vibrator.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

using engine::Vec2;

namespace {
constexpr int kFirstRows = 18;
}  // namespace

GameLayer::GameLayer() : BoardLayer(std::make_unique<EndlessBoardRules>(RKMachine::getDeviceScale())) {}

GameLayer* GameLayer::create() { return engine::createRef<GameLayer>(); }

void GameLayer::initResource() {
    GameManager* game = GameManager::getInstance();
    setColourCount(game->getStartBallNumber());
    baseSpeed_ = game->getBaseSpeedByMode(game->getCurrentDifficulty());
    wallSpeed_ = baseSpeed_;
    // The casts drop fractions: a device scale of 1.5 gives rows 27 and 16.
    fastRow_ = static_cast<int>(18.f * deviceScale());
    slowRow_ = static_cast<int>(11.f * deviceScale());
    const float W = visibleSize().width;
    const float H = visibleSize().height;

    scenery().buildBackground();
    finger_ = NodeKit::fileSprite("finger.png");
    const float fingerWidth = finger_->getContentSize().width;
    // Starting 0.75 of its width left of centre and swinging 1.5 widths, the finger moves evenly
    // about the middle; the two opposite moves cancel, so it does not drift.
    finger_->setPosition(W * 0.5f - 0.75f * fingerWidth, H * 0.51f);
    finger_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseInOut::create(engine::MoveBy::create(1.f, Vec2(1.5f * fingerWidth, 0.f))),
        engine::EaseInOut::create(engine::MoveBy::create(1.f, Vec2(-1.5f * fingerWidth, 0.f))))));
    addChild(finger_, 48);
    // The bottom wall comes first because the piles, the rope, the sling and the companion are all
    // built from the value it returns.
    const float bottom = scenery().buildBottomWall();
    scenery().buildEggPiles(bottom);
    scenery().buildRope(bottom);
    scenery().buildSideWalls();

    spawn9RowBalls();
    sling().build(bottom);
    scenery().buildCompanion(bottom);
}

// Lays 18 rows from row 15 times the device scale upwards, so rows 15 to 32 at scale 1, with the
// shift alternating by even and odd row. Sticks are given out only after the eggs have been
// snapped to their cells.
void GameLayer::spawn9RowBalls() {
    measureGrid();
    const int firstRow = static_cast<int>(15.f * deviceScale());
    for (int r = firstRow; r < firstRow + kFirstRows; ++r) {
        layRow(static_cast<float>(r) * core().geometry().rowPitch, r % 2 == 0, 30 - r);
    }
    core().snapAllBallsToGrid();
    giveSticks(core().list().eggs());
}

void GameLayer::onFirstRelease() {
    BoardLayer::onFirstRelease();
    wallMoving_ = true;
    if (finger_ != nullptr) finger_->setVisible(false);
}

bool GameLayer::stepClocks(float step) {
    // The countdown goes first: once it has run out the game is over, and false is returned before
    // any other clock can launch a visitor or shake eggs.
    if (ropeCountdown_.step(step)) {
        onGameEnd();
        return false;
    }
    if (isStarted()) {
        const EndlessTimers::Step due = timers_.step(step, NodeKit::randomNumber);
        if (due.shakeEggs) shakeRandomEggs();
        if (due.warnVisitor && getCompanion() != nullptr) getCompanion()->talk(TankSheet::kVisitorWarning);
        if (due.launchVisitor) launchVisitor();
        visitorHitTest();
    }
    landing().stepComboAndScore(step);
    return true;
}

void GameLayer::stepWall(float step) {
    updateBalls(step);
    checkThenAddMoreBalls();
}

void GameLayer::updateBalls(float dt) {
    // Rising wins over sinking, and it moves the wall even while wallMoving_ is false.
    const bool rising = isWallRising();
    const float rise = EndlessRules::kRisingSpeed * dt;
    const float fall = wallSpeed_ * deviceScale() * dt;
    // An egg's cell follows from its own position alone: the wall moves, then every egg is snapped.
    if (rising || wallMoving_) {
        for (BoardEgg* boardEgg : core().list().eggs()) {
            auto* egg = static_cast<BallSprite*>(boardEgg);
            egg->setPositionY(rising ? egg->getPositionY() + rise : egg->getPositionY() - fall);
        }
        core().snapAllBallsToGrid();
    }
    // 25 caps the result, so an empty board, or one whose eggs all sit higher, counts as row 25.
    int lowest = 25;
    for (const BoardEgg* egg : core().list().eggs()) lowest = std::min(lowest, egg->row());
    const bool touching = watchDangerLine([this] {
        // Only a contact that touched() accepts halts the wall and plays the sounds; the others
        // leave both alone.
        if (!ropeCountdown_.touched()) return;
        wallMoving_ = false;
        NodeKit::playEffect("SE_Warning.mp3");
        NodeKit::playEffect("SE_Footfallrumble.mp3");
    });
    restackByRow();
    // The speed is set after the eggs have moved, from the lowest row just found, so it takes
    // effect on the next pass.
    wallSpeed_ = EndlessRules::wallSpeed(lowest, fastRow_, slowRow_, baseSpeed_, wallSpeed_);
    // A clear line undoes the halt and resets the countdown, but not before the game has started,
    // so the wall stays still until then.
    if (!touching && isStarted()) {
        wallMoving_ = true;
        ropeCountdown_.clear();
    }
}

void GameLayer::checkThenAddMoreBalls() {
    const int limit = EndlessRules::topUpRow(deviceScale());
    const std::vector<BoardEgg*>& eggs = core().list().eggs();
    // The newest eggs are the highest: from the end, one above the limit is found at once.
    for (auto egg = eggs.rbegin(); egg != eggs.rend(); ++egg) {
        if ((*egg)->row() > limit) return;
    }
    BoardEgg* highest = nullptr;
    for (BoardEgg* egg : eggs) {
        if (highest == nullptr || egg->eggPosition().y > highest->eggPosition().y) highest = egg;
    }
    const GridGeometry& g = core().geometry();
    const float top = highest != nullptr ? highest->eggPosition().y : 0.f;
    // Each row takes the other shift than the row below it (half an egg width or none).
    bool shifted = highest == nullptr || static_cast<int>(highest->getAddition()) == 0;
    std::vector<BoardEgg*> added;
    for (int i = 0; i < EndlessRules::kAddedRows; ++i) {
        // With the highest egg at 900 and a pitch of 50, the rows go to 950, 1000 and so on.
        const float y = top + g.rowPitch + static_cast<float>(i) * g.rowPitch;
        for (BallSprite* egg : layRow(y, shifted, 5)) added.push_back(egg);
        shifted = !shifted;
    }
    core().snapAllBallsToGrid();
    giveSticks(added);
}

void GameLayer::launchVisitor() {
    NodeKit::playEffect("SE_Whirleysiren.mp3");
    Whirley* visitor = Whirley::create();
    const float W = visibleSize().width;
    // Starts one full height below the bottom edge, out of sight.
    visitor->setPosition(W * 0.5f, -visitor->getBoundingBox().size.height);
    addChild(visitor, kVisitorTag, kVisitorTag);
    visitor->setGameLayer(this, getColourCount());
    visitor->startFly(core().geometry().left, core().geometry().right, visitorsHit_);

    engine::Sprite* balloon = NodeKit::frameSprite("whirley_ballon.png");
    balloon->setScale(1.5f);
    balloon->setVisible(false);
    balloon->setPositionY(RKMachine::getVisibleHeight() - 0.65f * balloon->getBoundingBox().size.height);
    addChild(balloon, 45, 45);
    engine::Sprite* alert = NodeKit::frameSprite("whirley_alert.png");
    alert->setScale(0.75f);
    alert->setOpacity(0);
    const engine::Rect balloonBox = balloon->getBoundingBox();
    const engine::Size alertSize = alert->getBoundingBox().size;
    alert->setPosition(W - 0.75f * alertSize.width, balloonBox.getMinY() - 0.25f * alertSize.height);
    addChild(alert, 45, 45);
    // The alert's height depends on the balloon's box and the balloon's x on the alert's, so this
    // x can be set only now.
    balloon->setPositionX(alert->getBoundingBox().getMidX() - 0.5f * balloonBox.size.width);
    // This sequence also decides how long the balloon lives: shown after 0.25 s, removed 1.5 s
    // later. The callbacks hold a bare pointer to it, so nothing else may remove the balloon
    // earlier.
    alert->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.25f, 199), engine::CallFunc::create([balloon] { balloon->setVisible(true); }),
        engine::DelayTime::create(1.5f), engine::CallFunc::create([balloon] { balloon->removeFromParent(); }),
        engine::RemoveSelf::create()));
}

// A visitor that gets away with its egg adds one colour, 4 becoming 5 for example, and resets the
// hit count that the next launch passes on. After the game has ended neither changes.
void GameLayer::visitorLeft(bool withEgg) {
    if (withEgg && !isGameEnded()) {
        visitorsHit_ = 0;
        setColourCount(getColourCount() + 1);
    }
    visitorEgg_ = nullptr;
}

void GameLayer::visitorHitTest() {
    BallSprite* shot = getActiveBall();
    if (visitorEgg_ == nullptr || shot == nullptr || !shot->getIsShooting()) return;
    engine::Node* holder = visitorEgg_->getParent();
    if (holder == nullptr) return;
    // The egg's position is relative to the visitor and the shot's to the board, so the egg's is
    // taken through world space before the two are compared.
    const Vec2 at = convertToNodeSpace(holder->convertToWorldSpace(visitorEgg_->getPosition()));
    if (at.distance(shot->getPosition()) >= core().geometry().eggWidth) return;

    GameManager* game = GameManager::getInstance();
    game->setWhirleyWatched(game->getWhirleyWatched() + 1);
    ++visitorsHit_;
    NodeKit::playEffect("SE_WhirleyHit.mp3");
    NodeKit::playEffect("SE_BreakEgg.mp3");
    // The carried egg belongs to the visitor, so a new one of the same colour is put on the board
    // at that spot to play the break.
    if (BallSprite* falling = BallSprite::createWithColor(visitorEgg_->getBallColor())) {
        falling->setScale(kEggScale);
        falling->setPosition(at);
        addChild(falling, 5, 5);
        falling->breakEggAnimation(1.05f, true, false);
    }
    if (auto* visitor = dynamic_cast<Whirley*>(holder)) visitor->hit();
    // Forgetting the egg keeps the next step from counting the same hit again.
    visitorEgg_ = nullptr;
    // Dynamite is not used up by the hit and stays the active ball; any other shot breaks here and
    // is replaced.
    if (shot->getBallColor() != BallKind::Dynamite) {
        shot->snaped();
        shot->breakEggAnimation(1.05f, true, false);
        replaceActiveBall();
        sling().cancelCopy();
    }
}

bool GameLayer::endNow(bool, double shown) {
    if (isGameEnded()) return false;
    // The target has to be set before onGameEnd, which settles the score and then reports the
    // ending.
    landing().score().setTarget(static_cast<int>(shown));
    onGameEnd();
    return true;
}

void GameLayer::onGameEnd() {
    if (isGameEnded()) return;
    // Marked at once, so a second call returns at the guard and a visitor leaving later no longer
    // adds a colour.
    markGameEnded();
    SoundManager::getInstance()->stopAllMusics();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    // The visitor has an update of its own, which stopping the board's does not reach.
    if (engine::Node* visitor = getChildByTag(kVisitorTag)) visitor->unscheduleUpdate();

    sling().hide();
    if (engine::Sprite* badge = landing().badge()) badge->setVisible(false);
    runAction(FShake::actionWithDuration(0.5f, 5.f));

    showDefeat(4);

    const float W = visibleSize().width;
    const float H = visibleSize().height;
    engine::Sprite* foot = NodeKit::frameSprite("foot.png");
    // Anchored at its bottom edge, the foot starts just above the screen. It waits out the 0.5 s
    // shake, then drops in 0.175 s to the top of the ad area.
    foot->setAnchorPoint({0.5f, 0.f});
    foot->setPosition(W * 0.5f, H);
    addChild(foot, 4, 4);
    foot->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { footLands(); }),
        engine::EaseSineOut::create(engine::MoveTo::create(0.175f, Vec2(W * 0.5f, RKMachine::getAdHeight())))));
    stampEggs(47);
    pauseTouches();
    // Every point won is on the counter before the results read it.
    settleScore();
    tellGameEnded(false);
}
