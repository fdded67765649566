/*
 * Runs the time trial's board: a wall of eggs under a frame that moves up and down as one piece,
 * and a clock that is the score. A landing only chooses the direction, through the rising and
 * descending flags; updateBalls() then moves the wall in small steps until the rope or the frame's
 * height stops it. When the reload after a shot finds no egg left, the ending starts, and the
 * scene is told of it two seconds later.
 */
#include "modes/TimeTrialGameLayer.h"

#include <algorithm>

#include "board/BallSprite.h"
#include "board/NodeKit.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "modes/TimeTrialRules.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

using engine::Vec2;

namespace {
constexpr int kTopFrameZ = 31;
constexpr int kClearedTextZ = 22;
}  // namespace

TimeTrialGameLayer::TimeTrialGameLayer()
    : BoardLayer(std::make_unique<TimeTrialBoardRules>(RKMachine::getDeviceScale())) {}

TimeTrialGameLayer* TimeTrialGameLayer::create() { return engine::createRef<TimeTrialGameLayer>(); }

// The loaded egg lies over the next egg and under both rubbers, with the hand above them. The
// rope, at 32, stays just in front of the top frame.
BoardLayer::Layout TimeTrialGameLayer::layout() const {
    Layout z;
    z.loadedEgg = 40;
    z.nextEgg = 35;
    z.rubberLeft = 41;
    z.rubberRight = 42;
    z.hand = 43;
    z.bolt = 44;
    z.pointsLabel = 48;
    z.badge = 49;
    z.companion = 37;
    z.rope = 32;
    return z;
}

// The bottom wall comes first because its height places the piles, rope, sling and companion. The
// rope gets its final height only after the wall is laid, which sets the first row and measures
// the grid. With first row 9 and a pitch of 40, that row is at 360 and the rope's upper edge at
// 340, half a pitch lower.
void TimeTrialGameLayer::initResource() {
    scenery().buildBackground();
    const float bottom = scenery().buildBottomWall();
    scenery().buildEggPiles(bottom);
    scenery().buildRope(bottom);
    scenery().buildSideWalls();
    spawn9RowBalls();
    const float p = core().geometry().rowPitch;
    engine::Sprite* rope = scenery().rope();
    rope->setPositionY(p * static_cast<float>(firstRow_) - 0.5f * p - 0.5f * rope->getBoundingBox().size.height);
    sling().build(bottom);
    scenery().buildCompanion(bottom);
}

void TimeTrialGameLayer::spawn9RowBalls() {
    const TimeTrialRules::Difficulty& rules =
        TimeTrialRules::forDifficulty(GameManager::getInstance()->getCurrentDifficulty());
    setColourCount(rules.colours);
    rowLimit_ = rules.rowLimit;
    firstRow_ = TimeTrialRules::firstRow(deviceScale());
    measureGrid();
    const GridGeometry& g = core().geometry();
    // First row 9 with ten wall rows gives top row 18.
    const int topRow = firstRow_ + rules.wallRows - 1;
    float top = 0.f;
    for (int r = firstRow_; r <= topRow; ++r) {
        const std::vector<BallSprite*> row = layRow(static_cast<float>(r) * g.rowPitch, r % 2 == 0, 30 - r);
        if (r != topRow) continue;
        // Kept for the whole game: the wall's rows change their index as it moves, so an egg
        // landing at the frame cannot take its shift from the parity of its row.
        topRowShift_ = r % 2 == 0 ? g.halfShift() : 0.f;
        for (BallSprite* egg : row) {
            egg->setOnTop(true);
            top = std::max(top, egg->getBoundingBox().getMaxY());
        }
    }
    core().snapAllBallsToGrid();
    giveSticks(core().list().eggs());

    topFrame_ = NodeKit::frameSprite("topFrame.png");
    // Anchored at its lower edge, the frame overlaps the top eggs by the gap. landOnCeiling() adds
    // the same gap back to find where the eggs' upper edges belong.
    topFrame_->setAnchorPoint({0.5f, 0.f});
    topFrame_->setPosition(visibleSize().width * 0.5f, top - TimeTrialRules::kFrameGap);
    addChild(topFrame_, kTopFrameZ, kTopFrameZ);
}

// The shake clock does not advance before the game has started, because its step is then skipped;
// the combo and the elapsed time advance in every call.
bool TimeTrialGameLayer::stepClocks(float step) {
    if (isStarted() && shakeClock_.step(step, NodeKit::randomNumber)) shakeRandomEggs();
    landing().combo().tick(step);
    elapsed_ += step;
    showScore(elapsed_);
    return true;
}

void TimeTrialGameLayer::moveWall(float dy) {
    topFrame_->setPositionY(topFrame_->getPositionY() + dy);
    // An egg's cell follows from its own position alone: the wall moves, then every egg is snapped.
    for (BoardEgg* egg : core().list().eggs()) egg->setEggPosition(egg->eggPosition() + Vec2(0.f, dy));
    core().snapAllBallsToGrid();
}

// Rising goes before sinking, so a wall with both flags set first clears the rope.
void TimeTrialGameLayer::updateBalls(float dt) {
    const float p = core().geometry().rowPitch;
    // Sinking also ends once the frame's upper edge is more than one row pitch below the top of
    // the screen, even if no egg has reached the rope.
    if (topFrame_->getBoundingBox().getMaxY() < RKMachine::getVisibleHeight() - p) descending_ = false;
    const float ropeTop = scenery().rope()->getBoundingBox().getMaxY();
    auto anyBottomBelow = [this](float line) {
        const std::vector<BoardEgg*>& eggs = core().list().eggs();
        return std::any_of(eggs.begin(), eggs.end(), [line](const BoardEgg* egg) {
            return static_cast<const BallSprite*>(egg)->getBoundingBox().getMinY() < line;
        });
    };
    // The 2 points of tolerance let the wall rest where a sinking step carried it slightly past
    // the rope; only a deeper egg keeps it rising.
    if (rising_) {
        moveWall(TimeTrialRules::kRisingSpeed * dt);
        if (!anyBottomBelow(ropeTop - 2.f)) rising_ = false;
    } else if (descending_) {
        moveWall(-TimeTrialRules::kDescendingSpeed * dt);
        if (anyBottomBelow(ropeTop)) descending_ = false;
    }
    restackByRow();
}

// Tests the position after the coming step, so the egg settles before it is drawn inside the
// frame. With the frame's lower edge at 700, a gap of 4 and a pitch of 40, it lands once the next
// centre is above 684. Until then the egg is left unchanged.
bool TimeTrialGameLayer::landOnCeiling(BallSprite& egg) {
    const GridGeometry& g = core().geometry();
    const Vec2 from = egg.getPosition();
    const Vec2 next = from + egg.getDirection() * (BoardCore::kFlightSpeed * kStep);
    const float frameBottom = topFrame_->getBoundingBox().getMinY();
    if (next.y + g.rowPitch * 0.5f <= frameBottom + TimeTrialRules::kFrameGap) return false;
    egg.snaped();
    const float y = frameBottom + TimeTrialRules::kFrameGap - egg.getBoundingBox().size.height * 0.5f;
    egg.setOnTop(true);
    egg.setAddition(topRowShift_);
    // Where the egg was before this frame's move: the new position has crossed the frame.
    const int column = TimeTrialRules::frameColumn(from.x, topRowShift_, g.left, g.eggWidth);
    const int row = g.rowOf(y);
    egg.setPosition(g.columnX(column, topRowShift_), y);
    egg.setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
    return true;
}

int TimeTrialGameLayer::rowsToGo() const { return TimeTrialRules::distinctRows(core().list().eggs()); }

// The rows are counted with the landed egg still in the wall. An egg that makes 13 rows where 12
// are allowed is taken off again, and the rise it asked for is cancelled.
void TimeTrialGameLayer::afterLandingResolved(const LandingReport& report) {
    const int rows = rowsToGo();
    BallSprite* egg = report.egg;
    if (!report.groupBroke) {
        if (egg->row() < firstRow_) rising_ = true;
        // The wall may not grow beyond its limit.
        if (rowLimit_ < rows) {
            rising_ = false;
            if (core().list().remove(egg)) egg->breakEggAnimation(1.05f, true, false);
        }
    }
    // The rows the player is told about are the wall's as it stands: without an egg just taken off for
    // going over the limit.
    showRowsToGo(rowsToGo());
    const std::vector<BoardEgg*>& eggs = core().list().eggs();
    // Set anew after each landing: with first row 9 the wall sinks only if all eggs are in row 10
    // or higher, and a single egg in row 9 holds it.
    descending_ = std::all_of(eggs.begin(), eggs.end(), [this](const BoardEgg* e) { return e->row() > firstRow_; });
    if (report.blasted) {
        // The frame rises with the eggs the blast lifts, and the wall comes back down after.
        const float rise = 0.15f * visibleSize().height;
        topFrame_->runAction(engine::EaseSineOut::create(engine::MoveBy::create(0.25f, Vec2(0.f, rise))));
        NodeKit::after(this, 0.25f, [this] { descending_ = true; });
    }
}

void TimeTrialGameLayer::afterReload(const LandingReport& report) {
    (void)report;
    checkGameClear();
}

bool TimeTrialGameLayer::checkGameClear() {
    if (!core().list().empty()) return false;
    onGameEnd();
    return true;
}

// Takes the given time as the result before ending, so the score shown and the elapsed time agree.
// The `cleared` argument is ignored, and a game already ended keeps its time.
bool TimeTrialGameLayer::endNow(bool, double shown) {
    if (isGameEnded()) return false;
    elapsed_ = static_cast<float>(shown);
    showScore(elapsed_);
    onGameEnd();
    return true;
}

void TimeTrialGameLayer::onGameEnd() {
    // Once: a pause and resume while it plays lets no shot start it again.
    if (isGameEnded()) return;
    const float H = visibleSize().height;
    topFrame_->runAction(engine::MoveBy::create(0.9f, Vec2(0.f, H)));
    clearedText_ = beginClearedEnding(kClearedTextZ);

    // Stops the layer's own actions but not the frame's flight, which runs on the frame. The
    // delayed call is set up after this line, so the stop cannot cancel it.
    stopAllActions();
    // Two seconds outlast the frame's 0.9-second flight. The layer's updates and callbacks are
    // switched off before the scene hears of the end.
    NodeKit::after(this, 2.f, [this] {
        clearedText_->runAction(engine::FadeOut::create(0.25f));
        unscheduleUpdate();
        unscheduleAllCallbacks();
        tellGameEnded(true);
    });
    NodeKit::playEffect("SE_StageClear.mp3");
}
