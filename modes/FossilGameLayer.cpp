/*
 * Runs a puzzle board loaded from a tile map, where the stage is won once a marked anchor egg
 * comes off the wall, bringing a fragment down with it. Loading places the map's eggs, deals their
 * kinds and stacks extra rows on top. In play, stepClocks drives the clock that stomps the wall,
 * while stepWall applies the creep and watches the danger line. A freed anchor goes through
 * freeAnchor to stageClear, a loss through gameOver, and play_ records which of the two ended the
 * stage.
 */
#include "modes/FossilGameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/BallSprite.h"
#include "board/GridGeometry.h"
#include "board/NodeKit.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/TMXTiledMap.h"
#include "modes/FossilSprite.h"
#include "state/GameManager.h"

using engine::Vec2;

namespace {
// An egg's centre from its tile object's corner.
constexpr float kEggCentreX = 18.5f;
// The fragment stands this much lower than 1.5 of its heights above its object's corner.
constexpr float kFragmentLift = 18.5f;
constexpr float kBalloonSeconds = 1.5f;
// Largest part of the visible width that the stage title may take; onGameStart scales a longer one
// down to it.
constexpr float kTitleShare = 0.95f;
}  // namespace

// The clock and creep built here hold only until initResource rebuilds both from the game's own
// difficulty and stage.
FossilGameLayer::FossilGameLayer()
    : PuzzleGameLayer(std::make_unique<FossilBoardRules>()),
      clock_(FossilRules::clockPeriod(EndlessMode::Easy)),
      creep_(EndlessMode::Easy, 1) {}

FossilGameLayer* FossilGameLayer::create() { return engine::createRef<FossilGameLayer>(); }

void FossilGameLayer::initResource() {
    const GameManager* game = GameManager::getInstance();
    difficulty_ = game->getCurrentDifficulty();
    stage_ = game->GetCurrentFossilStage(difficulty_);
    clock_ = FossilClock(FossilRules::clockPeriod(difficulty_));
    creep_ = WallCreep(difficulty_, stage_);
    // The base runs last, so overrides it may call, such as getDataFromMaps and stageTitleText,
    // find stage_ already set.
    PuzzleGameLayer::initResource();
}

// Every piece of furniture stands ten higher than on the puzzle board.
BoardLayer::Layout FossilGameLayer::layout() const {
    // Adding the same ten to each order leaves the pieces stacked among themselves as on the
    // puzzle board.
    Layout z = PuzzleGameLayer::layout();
    for (int* order : {&z.arrow, &z.slingshot, &z.loadedEgg, &z.rubberLeft, &z.rubberRight, &z.hand, &z.bolt,
                       &z.nextEgg, &z.dinosaur, &z.companion, &z.eggPiles, &z.pointsLabel, &z.badge, &z.bottomWall,
                       &z.rope}) {
        *order += 10;
    }
    return z;
}

PuzzleGameLayer::StageFurniture FossilGameLayer::furniture() const {
    StageFurniture f;
    f.topFrameZ = 42;
    f.leftWallZ = 43;
    f.rightWallZ = 44;
    f.rightWallReach = 9.f;
    f.brokenZ = 60;
    return f;
}

std::string FossilGameLayer::stageTitleText() const { return GameManager::getInstance()->getFossilTextByLevel(stage_); }

// --- Loading -------------------------------------------------------------------------------------------

BallColor FossilGameLayer::randomKindOf(const std::vector<BallColor>& kinds) const {
    // Red for an empty list also keeps the remainder below from dividing by zero.
    if (kinds.empty()) return BallKind::Red;
    const int n = static_cast<int>(kinds.size());
    const int r = NodeKit::randomNumber() % n;
    // A C++ remainder takes the sign of the draw, so a negative one is shifted back into range:
    // with 4 kinds, a draw of −7 leaves −3 and picks index 1.
    return kinds[static_cast<size_t>(r < 0 ? r + n : r)];
}

bool FossilGameLayer::getDataFromMaps() {
    stageFile_ = FossilRules::stageFileName(stage_);
    PuzzleStage stage;
    engine::Size eggPicture;
    // The outcome is only handed back at the end; the extra rows, frame, walls and meter are built
    // either way.
    const bool opened = openStage(stage, eggPicture);
    stageKinds_ = stage.top.balls;
    // The fragment has to exist before the eggs are walked, because the anchor egg shifts it and
    // becomes its target.
    if (map_ != nullptr) placeFragment(map_->getMapInfo());

    StageLayout::Measures m;
    m.layerWidth = visibleSize().width;
    m.cell = cell_;
    m.eggHeight = eggPicture.height * PuzzleRules::kEggScale;
    m.deviceScale = 1.f;  // the wall hangs where the map puts it, whatever the screen's height
    m.contentScale = engine::Director::getInstance()->getContentScaleFactor();
    const StageLayout placed = StageLayout::place(stage, m);

    // Both egg lists are read with the same index, so they must run in parallel; an egg that can't
    // be created is skipped and its place stays empty.
    for (size_t i = 0; i < stage.eggs.size(); ++i) {
        const StageEgg& stageEgg = stage.eggs[i];
        const StageLayout::Egg& at = placed.eggs[i];
        BallSprite* egg =
            addWallEgg(BallSprite::createWithString(stageEgg.picture), at.position, at.addition, kWallEggZ);
        if (egg == nullptr) continue;
        egg->setMatrixIndex({static_cast<float>(at.column), static_cast<float>(at.row)});
        // Only the fossil eggs are designed; every other egg of the picture is dealt from the stage's kinds.
        if (egg->getBallColor() == BallKind::Fossil) {
            egg->setLocalZOrder(kFossilEggZ);
        } else {
            egg->setNewType(randomKindOf(stageKinds_));
        }
        // The first egg marked as anchor wins; later marks are ignored and those eggs stay
        // ordinary.
        if (stageEgg.anchor && anchor_ == nullptr) {
            egg->setIsTarget(true);
            anchor_ = egg;
            // With a corner at x = 100 the egg's centre on the map is 118.5; if the grid puts it
            // at 121, the fragment moves 2.5 to the right too.
            if (fragment_ != nullptr) {
                // Moved by as much as the egg was when it was put in its column.
                fragment_->setPositionX(fragment_->getPositionX() + at.position.x - (stageEgg.corner.x + kEggCentreX));
                fragment_->setTarget(egg);
            }
        }
    }
    topEdge_ = placed.topEdge;
    ceilingAddition_ = placed.ceilingAddition;
    // Rows below the map's top edge: 480 over a cell height of 40 gives 12. It has to be set
    // before spawnMoreBalls, which raises topEdge_ and numbers its rows from here.
    rules_->setTopRow(cell_.height > 0.f ? roundHalfAway(topEdge_ / cell_.height) : 0);
    // Until the first landing, next eggs come from the stage's kinds.
    bullets_.rebuildPool(stageKinds_);
    // Draws its kinds from the pool just rebuilt and goes on from the topEdge_ and
    // ceilingAddition_ the map left.
    spawnMoreBalls();

    buildTopFrame();
    buildWalls();
    buildMoodMeter();
    liftForIntro();
    return opened;
}

// Looks up the first object of the "Fossil" group and takes the picture name from its tile's
// properties. If a step finds nothing, fragment_ stays null, which the rest of the class allows
// for.
void FossilGameLayer::placeFragment(const engine::TmxMapInfo& map) {
    const engine::TMXObjectGroup* group = map.getObjectGroup("Fossil");
    if (group == nullptr || group->getObjects().empty()) return;
    const engine::ValueMap& object = group->getObjects().front().asValueMap();
    // Parsed as unsigned because a gid uses the full 32 bits, the top ones for flip flags; text
    // without a number gives 0.
    const auto gid = static_cast<uint32_t>(std::strtoul(engine::valueAt(object, "gid").asString().c_str(), nullptr, 10));
    const engine::ValueMap& tile = map.getPropertiesForGID(gid);
    if (tile.find("fileName") == tile.end()) return;
    fragment_ = FossilSprite::create(engine::valueAt(tile, "fileName").asString());
    if (fragment_ == nullptr) return;
    // Measured before the 1.1 enlargement below, so the offsets use the smaller box: an object at
    // y = 100 with a box 40 high puts the fragment at 100 + 60 − 18.5 = 141.5.
    const engine::Size box = fragment_->getBoundingBox().size;
    fragment_->setPosition(engine::valueAt(object, "x").asFloat() + 0.5f * box.width,
                           engine::valueAt(object, "y").asFloat() + 1.5f * box.height - kFragmentLift);
    fragment_->setScale(fragment_->getScale() * 1.1f);
    addChild(fragment_, FossilRules::kFragmentTag, FossilRules::kFragmentTag);
}

void FossilGameLayer::spawnMoreBalls() {
    const float csf = engine::Director::getInstance()->getContentScaleFactor();
    const GridGeometry& g = core().geometry();
    const int topRow = rules_->topRow();
    for (int i = 0; i < FossilRules::kExtraRows; ++i) {
        // The edge rises first and the eggs are centred half a cell under it: from 480 with cells
        // 40 high, the first row's edge is 520 and its centres 500. Afterwards topEdge_ is the top
        // of the highest added row.
        topEdge_ += cell_.height;
        // The indent alternates from row to row, starting opposite to the map's last one, so that
        // the added rows interlock; a cell 40 wide at content scale 2 is indented by 20.
        ceilingAddition_ = ceilingAddition_ == 0.f ? cell_.width / csf : 0.f;
        const int row = topRow + i;
        const float y = topEdge_ - 0.5f * cell_.height;
        for (int j = 0; j < FossilRules::kEggsPerExtraRow; ++j) {
            const float x = leftEdge_ + ceilingAddition_ + static_cast<float>(j) * cell_.width + 0.5f * cell_.width;
            // The draw order falls as the row rises, so each added row lies behind the one under
            // it: row 12 gets 17, row 13 gets 16.
            BallSprite* egg = addWallEgg(randomKindOf(bullets_.pool()), {x, y}, ceilingAddition_, 29 - row);
            if (egg != nullptr) egg->setMatrixIndex({static_cast<float>(j), static_cast<float>(g.rowOf(y))});
        }
    }
}

void FossilGameLayer::buildMoodMeter() {
    meterHolder_ = NodeKit::frameSprite("progress_holder.png");
    const float holderHeight = meterHolder_->getContentSize().height;
    meterHolder_->setPosition(rightEdge_ - 0.75f * wallWidth_, 2.f * holderHeight);
    addChild(meterHolder_, kClockMeterZ);
    meter_ = engine::ProgressTimer::create(NodeKit::frameSprite("progress_bar.png"));
    if (meter_ == nullptr) return;
    meter_->setType(engine::ProgressTimer::Type::BAR);
    // With the midpoint at the bottom and change only in y, the bar keeps its width and empties
    // from the top down.
    meter_->setMidpoint({0.f, 0.f});
    meter_->setBarChangeRate({0.f, 1.f});
    meter_->setPosition(meterHolder_->getPositionX(),
                        meterHolder_->getBoundingBox().getMaxY() - 0.5f * meter_->getContentSize().height);
    meter_->setPercentage(100.f);
    addChild(meter_, kClockMeterZ);
}

// --- The intro -----------------------------------------------------------------------------------------

void FossilGameLayer::onGameStart() {
    PuzzleGameLayer::onGameStart();
    // Long captions shrink to fit the board.
    if (stageTitle_ != nullptr) {
        const float width = stageTitle_->getContentSize().width;
        if (width > 0.f) {
            // The content width is unscaled, so this is the scale at which the title just fits:
            // 760 wide on a 400 screen gives 380 / 760 = 0.5. The minimum means a short title is
            // never enlarged.
            stageTitle_->setScale(std::min(stageTitle_->getScale(), kTitleShare * visibleSize().width / width));
        }
    }
}

void FossilGameLayer::onFirstRelease() {
    PuzzleGameLayer::onFirstRelease();
    creep_.onFirstShot();
}

// --- Play ----------------------------------------------------------------------------------------------

bool FossilGameLayer::stepClocks(float step) {
    // When the base returns false the stomp clock isn't stepped, and it also stands still until
    // the game has started, so the meter doesn't drain during the intro.
    if (!PuzzleGameLayer::stepClocks(step)) return false;
    if (isStarted()) updateKroneyTimer(step);
    return true;
}

void FossilGameLayer::updateKroneyTimer(float dt) {
    const FossilClock::Tick tick = clock_.step(dt);
    // Expiry comes first: a tick that both expires and warns only stomps.
    if (tick.expired) {
        checkFallStep(0.f);
    } else if (tick.warn) {
        NodeKit::playEffect("SE_TimesRunningOut.mp3");
        mamaWarns();
    }
    if (meter_ != nullptr) meter_->setPercentage(tick.meter);
}

void FossilGameLayer::mamaWarns() {
    engine::Sprite* mama = sling().mama();
    if (mama == nullptr) return;
    balloon_ = NodeKit::frameSprite("textballoons_02.png");
    const engine::Size size = balloon_->getContentSize();
    balloon_->setPosition(mama->getPositionX() + 0.5f * size.width, mama->getBoundingBox().getMaxY() + 20.f);
    engine::Sprite* words = NodeKit::frameSprite("tank_sheet_tex_06.png");
    words->setPosition(0.5f * size.width - 0.4f, 0.6f * size.height - 0.5f);
    words->setScale(1.01f);
    balloon_->addChild(words);
    addChild(balloon_, kBalloonZ);
    // A later warning may have put its own balloon in balloon_ by the time this one goes, so the
    // member is cleared only if it still holds this balloon. The captured pointer is compared, not
    // used.
    engine::Sprite* shown = balloon_;
    balloon_->runAction(engine::Sequence::create(engine::DelayTime::create(kBalloonSeconds),
                                                 engine::CallFunc::create([this, shown] {
                                                     if (balloon_ == shown) balloon_ = nullptr;
                                                 }),
                                                 engine::RemoveSelf::create()));
}

void FossilGameLayer::checkFallStep(float delay) {
    if (FossilRules::isPanic(difficulty_)) return;
    // A shot in flight stops where it is for the stomp and flies on once the wall is down.
    BallSprite* shot = getActiveBall();
    // Only an egg already in flight is remembered; one still waiting in the slingshot must not be
    // set shooting after the stomp.
    BallSprite* frozen = shot != nullptr && shot->getIsShooting() ? shot : nullptr;
    if (frozen != nullptr) frozen->setIsShooting(false);
    creep_.onStompStarted();
    stompWall(delay, FossilRules::kStompSeconds, [this, frozen] {
        creep_.onStompEnded();
        // The egg flies on only if it is still the active one and the game hasn't ended during the
        // stomp; the comparison comes before the pointer is used.
        if (frozen != nullptr && frozen == getActiveBall() && !isGameEnded()) frozen->setIsShooting(true);
    });
}

// The order matters: the eggs move first, so the danger line is judged on this pass's positions,
// and creep_ hears the result last, before it is asked for its next drop.
void FossilGameLayer::stepWall(float step) {
    const float drop = creep_.drop(step);
    if (drop > 0.f) {
        for (BoardEgg* egg : core().list().eggs()) egg->setEggPosition(egg->eggPosition() - Vec2(0.f, drop));
        // The fragment's own step may have come first this frame: it keeps up with the creep now.
        if (fragment_ != nullptr) fragment_->update(step);
    }
    if (creep_.isCreeping()) {
        // Tied to the creep being on, not to a drop having happened in this pass.
        core().snapAllBallsToGrid();
    }
    const bool touching = watchStageDangerLine([this] { creep_.onDangerStarted(); });
    // The countdown is dropped as soon as nothing touches the line, so a later touch starts
    // afresh.
    if (!touching && isStarted()) danger_.clear();
    restackByRow();
    creep_.endOfPass(touching, isStarted());
}

void FossilGameLayer::afterLandingResolved(const LandingReport& report) {
    PuzzleGameLayer::afterLandingResolved(report);
    // Blasted or broken with a group rather than fallen: the fragment is free all the same.
    if (anchor_ != nullptr && !release_.isReleased() && !core().list().contains(anchor_.get())) {
        freeAnchor(AnchorRelease::How::Removed);
    }
}

void FossilGameLayer::afterReload(const LandingReport& report) {
    (void)report;
    checkListCanRandom();
}

// --- The anchor comes free -----------------------------------------------------------------------------

void FossilGameLayer::dropFloatingEgg(BallSprite& egg) {
    // The anchor skips the base's drop, because its fall has to end the stage and lead to
    // stageClear.
    if (&egg != anchor_.get()) {
        PuzzleGameLayer::dropFloatingEgg(egg);
        return;
    }
    freeAnchor(AnchorRelease::How::Fell);
}

void FossilGameLayer::cutAnchorLoose() {
    if (anchor_ == nullptr || isGameEnded() || !core().list().contains(anchor_.get())) return;
    // Taken off the list before the drop, since stepWall moves each listed egg and would pull at
    // one that is already falling.
    core().list().remove(anchor_.get());
    dropFloatingEgg(*anchor_);
}

bool FossilGameLayer::endNow(bool cleared, double shown) {
    if (!isStageLoaded() || isGameEnded()) return false;
    // The score is set before the ending starts, because stageClear adds its bonus to this target.
    // A fraction in shown is cut off here.
    landing().score().setTarget(static_cast<int>(shown));
    showScore(shown);
    if (cleared) {
        cutAnchorLoose();
    } else {
        gameOver();
    }
    return true;
}

// Decides the win at once but shows it later: play_ is marked Cleared here, so gameOver can't turn
// it into a loss during the fall, and stageClear waits for the fall to end. Callers must have an
// anchor_, as it is used without a null check.
void FossilGameLayer::freeAnchor(AnchorRelease::How how) {
    if (!release_.release(how)) return;
    // The stage is decided: the danger countdown stops, no touch is taken, the clock stands still.
    play_.end(StagePlay::End::Cleared);
    markGameEnded();
    danger_.clear();
    engine::Node* faller = anchor_.get();
    if (how == AnchorRelease::How::Removed || anchor_->getParent() == nullptr) {
        // The egg has gone: the fragment falls by itself.
        if (fragment_ == nullptr) {
            stageClear();
            return;
        }
        // Lets go of the egg so that the fragment follows its own fall; in the other case the egg
        // falls and the fragment keeps it as its target.
        fragment_->setTarget(nullptr);
        faller = fragment_;
    }
    const float y = faller->getPositionY();
    // The time grows in proportion to the height: y = 499 takes 1.05 × the stretch, y = 998 twice
    // that. A start below zero would give a negative time, which is raised to 0.
    const float seconds = FossilRules::kAnchorFallStretch * y * 1.05f / 499.f;
    faller->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(
            engine::MoveTo::create(std::max(seconds, 0.f), Vec2(faller->getPositionX(), -0.5f * visibleSize().height))),
        engine::CallFunc::create([this] { stageClear(); })));
}

// --- The end -------------------------------------------------------------------------------------------

void FossilGameLayer::stageClear() {
    if (clearing_) return;
    play_.end(StagePlay::End::Cleared);
    // A stage already lost stays lost.
    if (play_.ended() != StagePlay::End::Cleared) return;
    // Set only after the check for a lost stage; from here on a second call returns at the top.
    clearing_ = true;
    GameManager* game = GameManager::getInstance();
    // Read before the stage is advanced on the next line, since the bonus counts for the stage
    // just cleared.
    const int cleared = game->GetCurrentFossilStage(difficulty_);
    game->setCurrentFossilStage(FossilRules::stageAfterClear(cleared), difficulty_);
    if (fragment_ != nullptr) fragment_->setTarget(nullptr);

    const int bonus = FossilRules::clearBonus(cleared);
    ScoreCounter& score = landing().score();
    score.setTarget(score.target() + bonus);
    // Every point is on the counter before the best score is read from it.
    settleScore();
    const int shown = shownScore();
    // The bonus is part of the comparison: 850 points and a bonus of 100 beat a best of 900 and
    // store 950. An equal score isn't written again.
    if (game->getBestScoreForMode(game->getGameMode(), difficulty_) < shown) {
        game->setBestScoreForMode(game->getGameMode(), difficulty_, shown);
    }

    // Stops this layer's own frame updates, and the clocks with them; actions still run, so the
    // frame can move away.
    unscheduleUpdate();
    if (stageTitle_ != nullptr) stageTitle_->setVisible(false);
    // Only the frame goes back up; the eggs stay.
    topFrame_->runAction(engine::MoveBy::create(0.9f, Vec2(0.f, visibleSize().height)));
    playClearSequence("Fallen Fossil Bonus", "+" + std::to_string(bonus));
}

void FossilGameLayer::gameOver() {
    // A stage already decided is left alone, so a loss arriving while the anchor falls has no
    // effect.
    if (play_.isOver()) return;
    // The fragment is released from its egg before the base takes over and ends the board.
    if (fragment_ != nullptr) fragment_->setTarget(nullptr);
    if (BallSprite* copy = sling().loadedCopy()) copy->stopAllActions();
    PuzzleGameLayer::gameOver();
}
