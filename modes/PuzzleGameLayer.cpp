/*
 * Opens a stage's tile map, plays the board and ends it as cleared or lost. Building fills the
 * edges, grid, eggs and top frame, then lifts frame and eggs a screen up, and the start of the
 * game brings them down and turns input on. After each reload the shot is counted, which may shake
 * the board or stomp the wall, and the clear is checked; the frame steps watch the danger line.
 * Both endings must first be admitted by play_, so only one can run. The wall's height lives in
 * topEdge_, the rules' top row and the egg positions, which have to move together.
 */
#include "modes/PuzzleGameLayer.h"

#include <algorithm>

#include "board/BallSprite.h"
#include "board/NodeKit.h"
#include "common/FShake.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TMXTiledMap.h"
#include "screens/LabelBMFontAnimated.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

using engine::Vec2;

namespace {
// The bottom wall of a short screen grows a little more than the ad alone asks.
constexpr float kShortScreenScale = 0.8f;
constexpr float kShortScreenExtraAd = 10.f;
constexpr float kIntroSeconds = 2.f;
constexpr float kMeterMargin = 2.f;
}  // namespace

PuzzleGameLayer::PuzzleGameLayer() : PuzzleGameLayer(std::make_unique<PuzzleBoardRules>()) {}

PuzzleGameLayer::PuzzleGameLayer(std::unique_ptr<PuzzleBoardRules> rules) : BoardLayer(std::move(rules)) {
    // The cast holds because this constructor takes only PuzzleBoardRules or a class derived from
    // it. The pointer is read back from the core since `rules` is empty after the move.
    rules_ = static_cast<PuzzleBoardRules*>(&core().rules());
}

PuzzleGameLayer* PuzzleGameLayer::create() { return engine::createRef<PuzzleGameLayer>(); }

// Higher numbers draw in front. The loaded egg (40) sits between the slingshot (39) and its
// rubbers (41, 42), so the rubbers cross over it, while the next egg and the dinosaur stay behind
// the slingshot.
BoardLayer::Layout PuzzleGameLayer::layout() const {
    Layout z;
    z.arrow = 3;
    z.slingshot = 39;
    z.loadedEgg = 40;
    z.rubberLeft = 41;
    z.rubberRight = 42;
    z.hand = 43;
    z.bolt = 44;
    z.nextEgg = 35;
    z.dinosaur = 36;
    z.companion = 37;
    z.eggPiles = 38;
    z.pointsLabel = 48;
    z.badge = 49;
    z.bottomWall = 49;
    z.rope = 31;
    return z;
}

// --- Building ------------------------------------------------------------------------------------------

void PuzzleGameLayer::initResource() {
    // The layer spans the screen and is placed by its middle (its scene shrinks it on short screens).
    setContentSize(visibleSize());
    setAnchorPoint({0.5f, 0.5f});
    GameManager* game = GameManager::getInstance();
    const int carried = game->getCurrentScore();
    ScoreCounter& score = landing().score();
    score.setTarget(carried);
    // A carried score of 900 gives a step of 100. Below 9 the integer division gives 0, and the
    // floor of 1 keeps the step from being zero.
    score.setStep(std::max(1, carried / 9));
    stageFile_ = PuzzleRules::stageFileName(game->getCurrentDifficulty(), game->getCurrentLevel(),
                                            game->getMaximumStageByDifficulty(game->getCurrentDifficulty()));
    // Needs stageFile_ to be set. A failure is only remembered here; onGameStart acts on it, once
    // the rest of the board stands.
    stageLoaded_ = getDataFromMaps();

    scenery().buildBackground();
    // The bottom wall comes first because the height it returns places the egg piles, rope,
    // slingshot and companion.
    const float bottom = scenery().buildBottomWall(deviceScale() < kShortScreenScale ? kShortScreenExtraAd : 0.f);
    scenery().buildEggPiles(bottom);
    scenery().buildRope(bottom);
    sling().build(bottom);
    scenery().buildCompanion(bottom);
}

bool PuzzleGameLayer::openStage(PuzzleStage& stage, engine::Size& eggPicture) {
    engine::SpriteFrame* measure = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ball_red.png");
    eggPicture = measure != nullptr ? measure->getOriginalSize() : engine::Size(32.f, 32.f);
    cell_ = PuzzleRules::cellSize(eggPicture);

    // Without its file the board still stands (empty), and the scene offers the way back at the start.
    map_ = engine::TMXTiledMap::create(stageFile_);
    if (map_ != nullptr) {
        addChild(map_, 0);
        stage = PuzzleStage::fromMap(map_->getMapInfo());
    } else {
        // A map as wide as the screen makes the inset below 0, so an empty board still has valid
        // edges and a valid grid.
        stage.mapSize = visibleSize();
    }
    // The map is centred: a 400 wide screen with a 320 wide map gives an inset of 40 and edges at
    // 40 and 360.
    const float inset = (visibleSize().width - stage.mapSize.width) * 0.5f;
    leftEdge_ = inset;
    rightEdge_ = visibleSize().width - inset;
    bullets_.setQueue(stage.top.holder);

    GridGeometry& g = core().geometry();
    g.eggWidth = cell_.width;
    g.rowPitch = cell_.height;
    // The grid's left and right are egg centres, half a cell inside the edges. With edges at 40
    // and 360 and a cell 32 wide they are 56 and 344.
    g.left = leftEdge_ + 0.5f * cell_.width;
    g.right = rightEdge_ - 0.5f * cell_.width;
    g.columns = PuzzleRules::indexColumns();
    return map_ != nullptr;
}

bool PuzzleGameLayer::getDataFromMaps() {
    PuzzleStage stage;
    engine::Size eggPicture;
    const bool opened = openStage(stage, eggPicture);
    StageLayout::Measures m;
    m.layerWidth = visibleSize().width;
    m.cell = cell_;
    m.eggHeight = eggPicture.height * PuzzleRules::kEggScale;
    m.deviceScale = deviceScale();
    m.contentScale = engine::Director::getInstance()->getContentScaleFactor();
    const StageLayout placed = StageLayout::place(stage, m);
    stomps_ = StompSchedule(stage.top.stepFall);

    for (size_t i = 0; i < stage.eggs.size(); ++i) {
        const StageLayout::Egg& at = placed.eggs[i];
        BallSprite* egg = addWallEgg(BallSprite::createWithString(stage.eggs[i].picture), at.position, at.addition,
                                     kWallEggZ);
        // A skipped egg does not shift the others: `i` still advances, so stage.eggs and
        // placed.eggs stay paired.
        if (egg == nullptr) continue;
        egg->setMatrixIndex({static_cast<float>(at.column), static_cast<float>(at.row)});
    }
    topEdge_ = placed.topEdge;
    ceilingAddition_ = placed.ceilingAddition;
    rules_->setTopRow(placed.topRow);
    checkListCanRandom();

    // The order matters. The top frame is placed at topEdge_, the walls set wallWidth_ for the
    // mood meter, and the lift needs the frame and the eggs to exist.
    buildTopFrame();
    buildWalls();
    buildMoodMeter();
    liftForIntro();
    return opened;
}

// Only the pictures go up. topEdge_ and the top row keep their landed values, so onGameStart must
// lower everything by exactly the same screen height.
void PuzzleGameLayer::liftForIntro() {
    // Everything waits one screen above for the intro.
    const float H = visibleSize().height;
    topFrame_->setPositionY(topFrame_->getPositionY() + H);
    for (BoardEgg* egg : core().list().eggs()) egg->setEggPosition(egg->eggPosition() + Vec2(0.f, H));
    play_.disableInput();
}

void PuzzleGameLayer::buildTopFrame() {
    topFrame_ = NodeKit::frameSprite("topFrame.png");
    topFrame_->setAnchorPoint({0.5f, 0.f});
    topFrame_->setPosition(visibleSize().width * 0.5f, topEdge_);
    addChild(topFrame_, furniture().topFrameZ);
    engine::Sprite* foot = NodeKit::frameSprite("foot.png");
    foot->setAnchorPoint({0.5f, 0.f});
    const engine::Size frame = topFrame_->getContentSize();
    // The position is in the frame's own coordinates: the foot stands on the frame's upper side
    // and, as its child, follows each intro, stomp and defeat move.
    foot->setPosition(frame.width * 0.5f, frame.height);
    topFrame_->addChild(foot);
}

void PuzzleGameLayer::buildWalls() {
    const StageFurniture f = furniture();
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* left = NodeKit::frameSprite("leftwall.png");
        const float h = left->getContentSize().height;
        // Four pieces are stacked without gaps from the bottom of the layer: with h = 300 the
        // centres are at 150, 450, 750 and 1050, covering 0 to 1200.
        const float y = 0.5f * h + static_cast<float>(i) * h;
        left->setAnchorPoint({0.f, 0.5f});
        left->setPosition(leftEdge_ - 9.f, y);
        addChild(left, f.leftWallZ);
        leftWalls_.push_back(left);
        engine::Sprite* right = NodeKit::frameSprite("rightwall.png");
        right->setAnchorPoint({1.f, 0.5f});
        right->setPosition(rightEdge_ + f.rightWallReach, y);
        addChild(right, f.rightWallZ);
        rightWalls_.push_back(right);
        // Also used outside the drawing: half of it narrows the flight limits, sets the margin of
        // a void shot and places the mood meter.
        wallWidth_ = left->getContentSize().width;
    }
}

void PuzzleGameLayer::buildMoodMeter() {
    meterHolder_ = NodeKit::frameSprite("progress_holder.png");
    meterHolder_->setScale(0.9f);
    const float holderHeight = meterHolder_->getBoundingBox().size.height;
    // On the right wall; a wall narrower than the meter would leave it half beyond the screen's edge.
    const float holderHalf = 0.5f * meterHolder_->getBoundingBox().size.width;
    // With a wall 60 wide, a right edge at 360 and a screen of 400, the meter stands at 342.5.
    // With the edge at 400 it would be 382.5, so a holder 40 wide is held at 400 - 20 - 2 = 378.
    const float x = std::min(rightEdge_ - 0.5f * wallWidth_ + 12.5f, visibleSize().width - holderHalf - kMeterMargin);
    meterHolder_->setPosition(x, 1.5f * holderHeight);
    addChild(meterHolder_, kMeterZ);
    meter_ = engine::ProgressTimer::create(NodeKit::frameSprite("progress_bar.png"));
    // The board plays on without a meter; checkFallStep tests for null before it touches it.
    if (meter_ == nullptr) return;
    meter_->setType(engine::ProgressTimer::Type::BAR);
    meter_->setMidpoint({0.f, 0.f});
    // Only the height changes with the percentage, and the midpoint at the bottom makes the bar
    // fill upwards.
    meter_->setBarChangeRate({0.f, 1.f});
    meter_->setScale(0.9f);
    const float barHeight = meter_->getBoundingBox().size.height;
    meter_->setPosition(meterHolder_->getPositionX(), meterHolder_->getBoundingBox().getMaxY() - 0.5f * barHeight);
    meter_->setPercentage(0.f);
    addChild(meter_, kMeterZ);
}

// The list handed over has one entry per egg, so a kind appears as often as it is on the board. It
// must be called again whenever the wall changes, or colours already gone could still be dealt.
void PuzzleGameLayer::checkListCanRandom() {
    std::vector<BallColor> kinds;
    kinds.reserve(core().list().size());
    for (const BoardEgg* egg : core().list().eggs()) kinds.push_back(egg->getBallColor());
    bullets_.rebuildPool(kinds);
}

BallColor PuzzleGameLayer::dealKind() { return bullets_.first(NodeKit::randomNumber); }

// --- The intro -----------------------------------------------------------------------------------------

void PuzzleGameLayer::onGameStart() {
    // Taken before any shake can move the layer, because stopShaking puts the board back here.
    restingPlace_ = getPosition();
    scheduleUpdate();
    if (!stageLoaded_) {
        // A stage that cannot be read: straight to the results, whose buttons lead back.
        if (play_.end(StagePlay::End::Lost)) {
            markGameEnded();
            endWithScene(false);
        }
        return;
    }
    showStageTitle();
    const float H = visibleSize().height;
    for (BoardEgg* egg : core().list().eggs()) {
        static_cast<BallSprite*>(egg)->runAction(engine::MoveBy::create(kIntroSeconds, Vec2(0.f, -H)));
    }
    // Eggs and frame cover the same distance in the same time, so they land together. The frame
    // carries the callback because it exists even when the stage has no eggs.
    topFrame_->runAction(engine::Sequence::create(engine::MoveBy::create(kIntroSeconds, Vec2(0.f, -H)),
                                                  engine::CallFunc::create([this] { play_.enableInput(); })));
}

std::string PuzzleGameLayer::stageTitleText() const {
    const GameManager* game = GameManager::getInstance();
    return game->getTextByLevel(game->getCurrentLevel());
}

void PuzzleGameLayer::showStageTitle() {
    stageTitle_ = engine::Label::createWithTTF(stageTitleText(), "iCiel Brush Up.ttf", stageTitleSize());
    if (stageTitle_ == nullptr) return;
    stageTitle_->setLineSpacing(-12.f);
    stageTitle_->enableOutline(engine::Color4B::BLACK, 2);
    stageTitle_->setAdditionalKerning(3.f);
    stageTitle_->setAlignment(engine::TextHAlignment::CENTER);
    stageTitle_->setPosition(visibleSize().width * 0.5f, visibleSize().height * 0.65f);
    stageTitle_->setCascadeOpacityEnabled(true);
    stageTitle_->setOpacity(30);
    addChild(stageTitle_, kBannerZ, kBannerZ);
    // The caption lasts 1.5 + 2 + 1.5 = 5 s, longer than the 2 s intro, so it may still be visible
    // during play; both endings therefore hide it.
    stageTitle_->runAction(engine::Sequence::create(engine::FadeIn::create(1.5f), engine::DelayTime::create(2.f),
                                                    engine::FadeOut::create(1.5f)));
}

void PuzzleGameLayer::onFirstRelease() {
    BoardLayer::onFirstRelease();
    // From the first release on, stepWall snaps the wall to the grid on each step, until an egg
    // starts the danger countdown or a stomp arrives.
    reindexing_ = true;
}

// --- Play ----------------------------------------------------------------------------------------------

bool PuzzleGameLayer::stepClocks(float step) {
    landing().stepComboAndScore(step);
    // The countdown has run out. False tells the caller that the stage was lost during this step.
    if (danger_.step(step)) {
        gameOver();
        return false;
    }
    return true;
}

void PuzzleGameLayer::stepWall(float) {
    if (reindexing_) {
        // Done before the danger line is watched, so the check sees the wall as it was just
        // re-indexed.
        core().snapAllBallsToGrid();
    }
    const bool touching = watchStageDangerLine([this] { reindexing_ = false; });
    // Once no egg touches the line the countdown is dropped, so separate visits to the line do not
    // add up.
    if (!touching && isStarted()) danger_.clear();
    restackByRow();
}

bool PuzzleGameLayer::watchStageDangerLine(const std::function<void()>& started) {
    // `started` is captured by reference, so this callback must run before watchDangerLine returns
    // and must not be kept.
    return watchDangerLine([this, &started] {
        if (!danger_.touched()) return;
        NodeKit::playEffect("SE_Warning.mp3");
        NodeKit::playEffect("SE_Footfallrumble.mp3");
        started();
    });
}

bool PuzzleGameLayer::landOnCeiling(BallSprite& egg) {
    // The egg lands once its centre is less than half a cell below the ceiling: with topEdge_ at
    // 500 and a cell 28 high, above 486.
    if (!(topEdge_ < egg.getPositionY() + 0.5f * cell_.height)) return false;
    egg.snaped();
    const GridGeometry& g = core().geometry();
    const float y = topEdge_ - 0.5f * egg.getBoundingBox().size.height;
    egg.setAddition(ceilingAddition_);
    const int column = g.columnOf(egg.getPositionX(), ceilingAddition_, PuzzleRules::indexColumns());
    egg.setPosition(g.columnX(column, ceilingAddition_), y);
    // The row comes from the resting height `y`, not from the height the egg had in flight, so
    // eggs that meet the ceiling at different moments share one row.
    egg.setMatrixIndex({static_cast<float>(column), static_cast<float>(g.rowOf(y))});
    return true;
}

bool PuzzleGameLayer::isVoidShot(const BallSprite& egg) const {
    const engine::Rect box = egg.getBoundingBox();
    // Measured from the screen's sides, not the stage's edges. With a wall 60 wide, a shot is void
    // when its whole box lies left of 30 or within the last 30 on the right.
    const float margin = 0.5f * wallWidth_;
    return box.getMaxX() < margin || box.getMinX() > visibleSize().width - margin;
}

void PuzzleGameLayer::afterReload(const LandingReport& report) {
    (void)report;
    // The pool is rebuilt first, from the wall as the landing left it. The shot is counted before
    // the clear check, so the clearing shot counts too.
    checkListCanRandom();
    checkFallStep(0.f);
    checkClearStage();
}

void PuzzleGameLayer::checkFallStep(float delay) {
    const StompSchedule::Shot shot = stomps_.countShot();
    if (shot.startShaking) {
        // Repeats until the next stomp or an ending calls stopShaking.
        runAction(engine::RepeatForever::create(FShake::actionWithDuration(0.5f, 0.75f)));
    } else if (shot.stomp) {
        stomp(delay);
    }
    if (meter_ == nullptr) return;
    // Right after a stomp the earlier fill is stopped, so that it does not pull against the move
    // to the new value.
    if (stomps_.shotsSinceStomp() == 0) meter_->stopAllActions();
    meter_->runAction(engine::ProgressTo::create(PuzzleRules::kMeterSeconds, shot.meter));
}

void PuzzleGameLayer::stopShaking() {
    // Ends all actions on the layer itself, not just the shake; those on the eggs and the top
    // frame go on. Anything to be run on the layer must start after this call, as gameOver's own
    // shake does.
    stopAllActions();
    // A shake that repeats is cut off mid-way: the board goes back to where the scene put it.
    setPosition(restingPlace_);
}

void PuzzleGameLayer::stomp(float delay) {
    reindexing_ = true;
    stompWall(delay, PuzzleRules::kStompSeconds, [this] { reindexing_ = false; });
}

void PuzzleGameLayer::stompWall(float delay, float seconds, std::function<void()> arrived) {
    stopShaking();
    // Row and edge change at once, while the pictures follow over `delay` plus `seconds`. Rows
    // count upwards: top row 12 becomes 11, and with a cell 28 high an edge at 500 becomes 472.
    // Input stays off meanwhile, so no new shot is aimed at a wall between two rows.
    rules_->setTopRow(rules_->topRow() - 1);
    topEdge_ -= cell_.height;
    play_.disableInput();
    const Vec2 down(0.f, -cell_.height);
    topFrame_->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveBy::create(seconds, down),
                                                  engine::CallFunc::create([this, arrived = std::move(arrived)] {
                                                      play_.enableInput();
                                                      arrived();
                                                  })));
    // The same delay, time and distance as the frame, so the frame's callback also marks the
    // arrival of the eggs.
    for (BoardEgg* egg : core().list().eggs()) {
        static_cast<BallSprite*>(egg)->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveBy::create(seconds, down)));
    }
    NodeKit::playEffect("SE_Footfall.mp3");
}

bool PuzzleGameLayer::checkClearStage() {
    const std::vector<BoardEgg*>& eggs = core().list().eggs();
    // all_of is true for an empty list, so a board with no eggs counts as cleared, just like one
    // with only stones.
    const bool onlyStones = std::all_of(eggs.begin(), eggs.end(), [](const BoardEgg* egg) {
        return egg->getBallColor() == BallKind::Stone;
    });
    if (!onlyStones) return false;
    stageClear();
    return true;
}

// --- The end -------------------------------------------------------------------------------------------

bool PuzzleGameLayer::endNow(bool cleared, double shown) {
    // Tested before the score is touched, so a late call cannot change the points of a stage that
    // is already over.
    if (play_.isOver()) return false;
    // Must come before the ending, because endWithScene settles the counter on this target. The
    // cast drops the fraction: 1234.9 becomes 1234.
    landing().score().setTarget(static_cast<int>(shown));
    if (cleared) {
        stageClear();
    } else {
        gameOver();
    }
    return true;
}

void PuzzleGameLayer::endWithScene(bool cleared) {
    settleScore();
    tellGameEnded(cleared);
}

void PuzzleGameLayer::stageClear() {
    if (!play_.end(StagePlay::End::Cleared)) return;
    if (stageTitle_ != nullptr) stageTitle_->setVisible(false);
    const float H = visibleSize().height;
    topFrame_->runAction(engine::MoveBy::create(0.9f, Vec2(0.f, H)));
    for (BoardEgg* egg : core().list().eggs()) {
        static_cast<BallSprite*>(egg)->runAction(engine::MoveBy::create(0.9f, Vec2(0.f, H)));
    }
    playClearSequence("Round Clear Bonus", "+500");
}

void PuzzleGameLayer::playClearSequence(const std::string& bannerText, const std::string& bonusText) {
    clearedText_ = beginClearedEnding(kBannerZ);
    showClearBanner(bannerText, bonusText);

    stopShaking();
    // Started after stopShaking, which would end a wait run as an action on this layer.
    NodeKit::after(this, 4.f, [this] {
        for (engine::Node* node : std::initializer_list<engine::Node*>{banner_, bonusLabel_, clearedText_}) {
            // The banner and its bonus may both be null: showClearBanner gives up on the bonus
            // when the banner cannot be made.
            if (node != nullptr) node->runAction(engine::FadeOut::create(0.25f));
        }
        // Stops the frame steps before the results are shown, so the danger line can no longer act
        // on this board.
        unscheduleAllCallbacks();
        endWithScene(true);
    });
    NodeKit::playEffect("SE_StageClear.mp3");
}

void PuzzleGameLayer::showClearBanner(const std::string& bannerText, const std::string& bonusText) {
    const float W = visibleSize().width;
    const float H = visibleSize().height;
    banner_ = LabelBMFontAnimated::createWithTTF(bannerText, "PoetsenOne-Regular.ttf", 36);
    if (banner_ == nullptr) return;
    banner_->setAlignment(engine::TextHAlignment::CENTER);
    banner_->enableOutline(engine::Color4B(22, 22, 22, 255), 2);
    banner_->setPosition(W * 0.5f, H * 0.6f);
    banner_->setVisible(false);
    addChild(banner_, kBannerZ);

    bonusLabel_ = engine::Label::createWithTTF(bonusText, "PoetsenOne-Regular.ttf", 60);
    if (bonusLabel_ != nullptr) {
        bonusLabel_->setAlignment(engine::TextHAlignment::CENTER);
        bonusLabel_->enableOutline(engine::Color4B(55, 55, 55, 255), 2);
        // Both labels are placed by their centres: a bonus 70 high has its centre 49 below the
        // banner's lower side, leaving a gap of 14.
        bonusLabel_->setPosition(banner_->getPositionX(),
                                 banner_->getBoundingBox().getMinY() - 0.7f * bonusLabel_->getContentSize().height);
        bonusLabel_->setVisible(false);
        addChild(bonusLabel_, kBannerZ);
        bonusLabel_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::TintTo::create(1.f, 165, 164, 250), engine::DelayTime::create(0.25f),
            engine::TintTo::create(1.f, 236, 242, 52), engine::DelayTime::create(0.25f))));
    }
    engine::Label* bonus = bonusLabel_;
    // The banner starts typing at 0.5 s, a second pop sounds at 1 s, and the bonus appears at 1.5
    // s. That leaves 2.5 s to read them before the 4 s wait in playClearSequence ends.
    banner_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
            banner_->setVisible(true);
            banner_->animateInTypewriter(1.f);
            NodeKit::playEffect("SE_Inchypop.mp3");
        }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] { NodeKit::playEffect("SE_Inchypop.mp3"); }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([bonus] {
            if (bonus != nullptr) bonus->setVisible(true);
            NodeKit::playEffect("SE_Inchypop.mp3");
        })));
}

void PuzzleGameLayer::gameOver() {
    if (!play_.end(StagePlay::End::Lost)) return;
    markGameEnded();
    SoundManager::getInstance()->stopAllMusics();
    if (stageTitle_ != nullptr) stageTitle_->setVisible(false);
    // Stops the board's update and its other scheduled callbacks. The results are asked for before
    // the defeat scene below, which runs on actions and so still plays.
    unscheduleAllCallbacks();
    stopShaking();
    endWithScene(false);

    sling().hide();
    runAction(FShake::actionWithDuration(0.5f, 5.f));
    showDefeat(kAlertZ);
    const float W = visibleSize().width;
    // Drops an intro or stomp move still under way together with its callback, which would
    // otherwise turn input on again after the loss.
    topFrame_->stopAllActions();
    topFrame_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { footLands(); }),
        engine::EaseSineOut::create(engine::MoveTo::create(0.175f, Vec2(W * 0.5f, RKMachine::getAdHeight())))));
    stampEggs(furniture().brokenZ);
    pauseTouches();
}
