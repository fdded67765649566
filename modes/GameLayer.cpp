#include "modes/GameLayer.h"

#include <algorithm>

#include "app/FShake.h"
#include "app/GameManager.h"
#include "app/RKMachine.h"
#include "board/ArrowSprite.h"
#include "board/BallSprite.h"
#include "board/NodeKit.h"
#include "board/TankSheet.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "modes/GameScene.h"
#include "modes/Whirley.h"
#include "services/SoundManager.h"
#include "services/Vibrator.h"

using engine::Vec2;

namespace {
constexpr float kStep = 1.f / 60.f;
constexpr int kFirstRows = 18;
}  // namespace

GameLayer::GameLayer() : BoardLayer(std::make_unique<EndlessBoardRules>(RKMachine::getDeviceScale())) {}

GameLayer* GameLayer::create() { return engine::createRef<GameLayer>(); }

bool GameLayer::init() {
    if (!initBoard()) return false;
    initResource();
    GameManager::getInstance()->resetEndingParameters();
    return true;
}

GameScene* GameLayer::getGameScene() const { return dynamic_cast<GameScene*>(getParent()); }

int GameLayer::shownScore() const {
    if (GameScene* scene = getGameScene()) return scene->getScore();
    return shownWithoutScene_;
}

void GameLayer::showScore(int score) {
    shownWithoutScene_ = score;
    if (GameScene* scene = getGameScene()) scene->updateScore(score);
}

void GameLayer::initResource() {
    GameManager* game = GameManager::getInstance();
    colourCount_ = game->getStartBallNumber();
    baseSpeed_ = game->getBaseSpeedByMode(game->getCurrentDifficulty());
    wallSpeed_ = baseSpeed_;
    fastRow_ = static_cast<int>(18.f * deviceScale_);
    slowRow_ = static_cast<int>(11.f * deviceScale_);
    const float W = visibleSize_.width;
    const float H = visibleSize_.height;

    buildBackground();
    finger_ = NodeKit::fileSprite("finger.png");
    const float fingerWidth = finger_->getContentSize().width;
    finger_->setPosition(W * 0.5f - 0.75f * fingerWidth, H * 0.51f);
    finger_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseInOut::create(engine::MoveBy::create(1.f, Vec2(1.5f * fingerWidth, 0.f))),
        engine::EaseInOut::create(engine::MoveBy::create(1.f, Vec2(-1.5f * fingerWidth, 0.f))))));
    addChild(finger_, 48);
    const float bottom = buildBottomWall();
    buildEggPiles(bottom);
    buildRope(bottom);
    buildSideWalls();

    spawn9RowBalls();
    buildSlingshot(bottom);
    buildCompanion(bottom);
}

void GameLayer::spawn9RowBalls() {
    measureGrid();
    const GridGeometry& g = core_.geometry();

    const int firstRow = static_cast<int>(15.f * deviceScale_);
    for (int r = firstRow; r < firstRow + kFirstRows; ++r) {
        const bool shifted = r % 2 == 0;
        const int count = shifted ? 8 : 9;
        const float addition = shifted ? g.halfShift() : 0.f;
        for (int j = 0; j < count; ++j) {
            Vec2 at(visibleSize_.width * 0.5f - 4.f * g.eggWidth + static_cast<float>(j) * g.eggWidth + addition,
                    static_cast<float>(r) * g.rowPitch);
            addWallEgg(dealKind(), at, addition, 30 - r);
        }
    }
    core_.snapAllBallsToGrid();
    giveSticks(core_.list().eggs());
}

void GameLayer::onGameStart() { scheduleUpdate(); }

void GameLayer::onFirstRelease() {
    BoardLayer::onFirstRelease();
    wallMoving_ = true;
    if (finger_ != nullptr) finger_->setVisible(false);
}

void GameLayer::update(float) {
    if (gameEnded_) return;
    if (ropeCountdown_.step(kStep)) {
        onGameEnd();
        return;
    }
    if (started_) {
        const EndlessTimers::Step due = timers_.step(kStep, NodeKit::randomNumber);
        if (due.shakeEggs) shakeRandomEggs();
        if (due.warnVisitor && companion_ != nullptr) companion_->talk(TankSheet::kVisitorWarning);
        if (due.launchVisitor) launchVisitor();
        visitorHitTest();
    }
    stepComboAndScore(kStep);
    updateBalls(kStep);
    checkThenAddMoreBalls();
    flightStep(kStep);
}

void GameLayer::updateBalls(float dt) {
    const float ropeTop = rope_->getBoundingBox().getMaxY();
    float line = ropeTop;
    int lowest = 25;
    bool touching = false;
    const std::vector<BoardEgg*> eggs = core_.list().eggs();
    for (BoardEgg* boardEgg : eggs) {
        auto* egg = static_cast<BallSprite*>(boardEgg);
        if (wallRising_) {
            egg->setPositionY(egg->getPositionY() + EndlessRules::kRisingSpeed * dt);
            core_.snapToGrid(*egg);
        } else if (wallMoving_) {
            egg->setPositionY(egg->getPositionY() - wallSpeed_ * deviceScale_ * dt);
            core_.snapToGrid(*egg);
        }
        if (egg->getBoundingBox().getMinY() <= line) {
            if (egg->getNumberOfRunningActions() == 0) {
                egg->runAction(engine::RepeatForever::create(engine::Blink::create(1.f, 2)));
                line = ropeTop + 3.f;
            }
            if (ropeCountdown_.touched()) {
                wallMoving_ = false;
                NodeKit::playEffect("SE_Warning.mp3");
                NodeKit::playEffect("SE_Footfallrumble.mp3");
            }
            touching = true;
        }
        const int z = 30 - egg->row();
        if (egg->getLocalZOrder() != z) egg->setLocalZOrder(z);
        lowest = std::min(lowest, egg->row());
    }
    wallSpeed_ = EndlessRules::wallSpeed(lowest, fastRow_, slowRow_, baseSpeed_, wallSpeed_);
    if (!touching && started_) {
        wallMoving_ = true;
        ropeCountdown_.clear();
    }
}

void GameLayer::checkThenAddMoreBalls() {
    const int limit = EndlessRules::topUpRow(deviceScale_);
    const std::vector<BoardEgg*>& eggs = core_.list().eggs();
    BoardEgg* highest = nullptr;
    for (BoardEgg* egg : eggs) {
        if (egg->row() > limit) return;
        if (highest == nullptr || egg->eggPosition().y > highest->eggPosition().y) highest = egg;
    }
    const GridGeometry& g = core_.geometry();
    const float top = highest != nullptr ? highest->eggPosition().y : 0.f;
    float below = highest != nullptr ? highest->getAddition() : 0.f;
    std::vector<BoardEgg*> added;
    for (int i = 0; i < EndlessRules::kAddedRows; ++i) {
        const float y = top + g.rowPitch + static_cast<float>(i) * g.rowPitch;
        // Half an egg width, the shift of every other row.
        const bool shifted = static_cast<int>(below) == 0;
        const float offset = shifted ? g.halfShift() : 0.f;
        const int count = shifted ? 8 : 9;
        for (int j = 0; j < count; ++j) {
            if (BallSprite* egg = addWallEgg(dealKind(), Vec2(offset + g.left + static_cast<float>(j) * g.eggWidth, y),
                                             offset, 5)) {
                added.push_back(egg);
            }
        }
        below = offset;
    }
    core_.snapAllBallsToGrid();
    giveSticks(added);
}

void GameLayer::shakeRandomEggs() {
    shakeEggs(EndlessRules::shakeCount(NodeKit::randomNumber()), EndlessRules::shakeLimit(deviceScale_));
}

void GameLayer::launchVisitor() {
    NodeKit::playEffect("SE_Whirleysiren.mp3");
    Whirley* visitor = Whirley::create();
    const float W = visibleSize_.width;
    visitor->setPosition(W * 0.5f, -visitor->getBoundingBox().size.height);
    addChild(visitor, kVisitorTag, kVisitorTag);
    visitor->setGameLayer(this, colourCount_);
    visitor->startFly(core_.geometry().left, core_.geometry().right, visitorsHit_);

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
    balloon->setPositionX(alert->getBoundingBox().getMidX() - 0.5f * balloonBox.size.width);
    alert->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.25f, 199), engine::CallFunc::create([balloon] { balloon->setVisible(true); }),
        engine::DelayTime::create(1.5f), engine::CallFunc::create([balloon] { balloon->removeFromParent(); }),
        engine::RemoveSelf::create()));
}

void GameLayer::visitorLeft(bool withEgg) {
    if (withEgg && !gameEnded_) {
        visitorsHit_ = 0;
        colourCount_ += 1;
    }
    visitorEgg_ = nullptr;
}

void GameLayer::visitorHitTest() {
    if (visitorEgg_ == nullptr || activeBall_ == nullptr || !activeBall_->getIsShooting()) return;
    engine::Node* holder = visitorEgg_->getParent();
    if (holder == nullptr) return;
    const Vec2 at = convertToNodeSpace(holder->convertToWorldSpace(visitorEgg_->getPosition()));
    if (at.distance(activeBall_->getPosition()) >= core_.geometry().eggWidth) return;

    GameManager* game = GameManager::getInstance();
    game->setWhirleyWatched(game->getWhirleyWatched() + 1);
    ++visitorsHit_;
    NodeKit::playEffect("SE_WhirleyHit.mp3");
    NodeKit::playEffect("SE_BreakEgg.mp3");
    if (BallSprite* falling = BallSprite::createWithColor(visitorEgg_->getBallColor())) {
        falling->setScale(1.15f);
        falling->setPosition(at);
        addChild(falling, 5, 5);
        falling->breakEggAnimation(1.05f, true, false);
    }
    if (auto* visitor = dynamic_cast<Whirley*>(holder)) visitor->hit();
    visitorEgg_ = nullptr;
    if (activeBall_->getBallColor() != BallKind::Dynamite) {
        activeBall_->snaped();
        activeBall_->breakEggAnimation(1.05f, true, false);
        replaceActiveBall();
        copyWanted_ = false;
    }
}

void GameLayer::onGameEnd() {
    if (gameEnded_) return;
    markGameEnded();
    SoundManager::getInstance()->stopAllMusics();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    if (engine::Node* visitor = getChildByTag(kVisitorTag)) visitor->unscheduleUpdate();

    hideSlingshotCluster();
    runAction(FShake::actionWithDuration(0.5f, 5.f));
    showDefeat(4);

    const float W = visibleSize_.width;
    const float H = visibleSize_.height;
    engine::Sprite* foot = NodeKit::frameSprite("foot.png");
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
    if (GameScene* scene = getGameScene()) scene->onGameEnd();
}
