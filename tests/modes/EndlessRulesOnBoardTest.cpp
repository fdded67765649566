/*
 * Plays the endless rules on a whole board: the wall gains rows, sinks, touches the rope and ends
 * the game, while visitors come and are hit or escape. Tests make a board, usually fire a first
 * shot through start(), force a situation with shiftWall, launchVisitor or onGameEnd, then step
 * frames and read the board, its clocks, the sounds and the host calls. The board and the random
 * generator are shared state, so the order of seeding, clearing sounds and stepping matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/BallSprite.h"
#include "board/TankSheet.h"
#include "engine/Events.h"
#include "engine/Random.h"
#include "modes/Whirley.h"
#include "modes/support/EndlessFixture.h"
#include "state/GameManager.h"

namespace {

class EndlessRulesOnBoard : public EndlessFixture {
protected:
    // Call it after makeBoard. Until a first release the wall stands still, so tests of sinking or
    // of the clocks need it.
    void start() {
        // The first release starts the game; it flies off into the wall.
        shootAt({187.5f, 600.f});
        flyUntilLanded();
    }
    // The wall's lowest egg moved down to touch the rope.
    void lowerOntoTheRope() {
        // Needs at least one egg in the wall: with none, this start value would go into the shift.
        float lowestBottom = 1e9f;
        for (BoardEgg* egg : board_->core().list().eggs()) {
            lowestBottom = std::min(lowestBottom, static_cast<BallSprite*>(egg)->getBoundingBox().getMinY());
        }
        // A negative shift moves the wall down. With the rope's top at 180 and the lowest egg's
        // bottom at 300 the shift is -121, which leaves that bottom at 179, one point past the
        // rope's top, so the next frame sees a touch.
        board_->shiftWall(board_->ropeTop() - lowestBottom - 1.f);
    }
};

TEST_F(EndlessRulesOnBoard, RowsAreAddedAboveWhenTheTopComesDown) {
    makeBoard();
    board_->loadPicture(21, {"r r r r r r r r r", " b b b b b b b b"});
    stepFrames(1);
    const GridGeometry& g = board_->core().geometry();
    const auto& eggs = board_->core().list().eggs();
    // The picture holds 9 + 8 = 17 eggs in rows 21 and 20. Rows 22 to 30 come on top: five even
    // rows of 8 and four odd rows of 9, 40 + 36 = 76.
    ASSERT_EQ(eggs.size(), 17u + 76u);
    // The first new row sits one pitch above row 21, shifted by half an egg width (the row below is not).
    const BoardEgg* first = eggs[17];
    EXPECT_EQ(first->row(), 22);
    EXPECT_FLOAT_EQ(first->getAddition(), g.halfShift());
    EXPECT_FLOAT_EQ(first->eggPosition().x, g.left + g.halfShift());
    // Row 22 is even and holds 8 eggs, so row 23 begins 8 places after it.
    const BoardEgg* second = eggs[17 + 8];
    EXPECT_EQ(second->row(), 23);
    EXPECT_FLOAT_EQ(second->getAddition(), 0.f);
    EXPECT_EQ(eggs.back()->row(), 30);
    stepFrames(1);
    EXPECT_EQ(eggs.size(), 93u);  // nothing more while rows stand above row 25
}

TEST_F(EndlessRulesOnBoard, TheFramesBeforeTheFirstShakeDrawNoRandomNumber) {
    makeBoard();
    start();
    stepFrames(120);  // what the first shot broke has fallen
    // Within the first 9 s nothing is dealt, shaken or launched: the random sequence stays where it was.
    engine::Random::shared().seed(7);
    // Takes the first number of seed 7, then seeds with 7 again. A single draw during the 240
    // frames would move the sequence on, and the last check would get the second number instead.
    const int first = engine::Random::shared().next();
    engine::Random::shared().seed(7);
    stepFrames(240);
    EXPECT_EQ(engine::Random::shared().next(), first);
}

TEST_F(EndlessRulesOnBoard, TheWallSinksFastWhileHighAndAtBaseSpeedLow) {
    makeBoard();
    start();
    const float base = board_->getBaseSpeed();
    EXPECT_FLOAT_EQ(board_->getWallSpeed(), base);  // the first rows reach down to row 15: between the two
    // Ten pitches up lift the lowest row above the limit for fast sinking; the speed changes on
    // the next frame, not in the shift itself.
    board_->shiftWall(10.f * board_->core().geometry().rowPitch);
    stepFrames(1);
    EXPECT_FLOAT_EQ(board_->getWallSpeed(), 8.f * base);
    const float y = board_->core().list().eggs()[0]->eggPosition().y;
    // Sixty frames are one second, so the distance the egg sinks equals the speed in points per
    // second.
    stepFrames(60);
    EXPECT_NEAR(y - board_->core().list().eggs()[0]->eggPosition().y, 8.f * base, 0.5f);
}

TEST_F(EndlessRulesOnBoard, TouchingTheRopeStopsTheWallAndEndsTheGameAfterThreeSeconds) {
    makeBoard();
    start();
    lowerOntoTheRope();
    clearAudio();
    stepFrames(1);
    EXPECT_TRUE(board_->rope().pending());
    EXPECT_FALSE(board_->isWallMoving());
    EXPECT_EQ(countEffect("SE_Warning.mp3"), 1);
    EXPECT_EQ(countEffect("SE_Footfallrumble.mp3"), 1);
    int frames = 0;
    float visitorClock = 0.f;
    while (!board_->isGameEnded() && frames < 300) {
        // Read before each step, so after the loop it holds the value from before the frame that
        // ended the game. Reading it after the step would make the check below prove nothing.
        visitorClock = board_->timers().visitorTimer();
        stepFrames(1);
        ++frames;
        ASSERT_TRUE(board_->rope().pending() || board_->isGameEnded());
    }
    EXPECT_NEAR(frames, 180, 1);
    // The frame that ends the game goes no further: its clocks do not run.
    EXPECT_EQ(board_->timers().visitorTimer(), visitorClock);
    EXPECT_NE(board_->getChildByTag(4), nullptr);  // the foot
    EXPECT_TRUE(board_->touchesPaused());
    // 31 frames are 0.52 s, just past the half second the foot waits; the explosion follows within
    // 20 more.
    stepFrames(31);
    EXPECT_EQ(countEffect("SE_Footfall.mp3"), 1);
    EXPECT_EQ(hostCalls("vibrateLightLong").size(), 1u);
    stepFrames(20);
    EXPECT_EQ(countEffect("SE_Explode.mp3"), 1);
}

TEST_F(EndlessRulesOnBoard, ClearingTheRopeInTimeLetsTheGameGoOn) {
    makeBoard();
    start();
    lowerOntoTheRope();
    stepFrames(174);  // 2.9 s
    ASSERT_FALSE(board_->isGameEnded());
    // Every egg at the rope goes.
    for (BoardEgg* egg : std::vector<BoardEgg*>(board_->core().list().eggs())) {
        // The 3 points of margin also take eggs just above the rope, which the sinking wall would
        // soon bring down onto it.
        if (static_cast<BallSprite*>(egg)->getBoundingBox().getMinY() <= board_->ropeTop() + 3.f) {
            board_->core().list().remove(egg);
        }
    }
    stepFrames(1);
    EXPECT_FALSE(board_->rope().pending());
    EXPECT_TRUE(board_->isWallMoving());
    // Two seconds outlast the 0.1 s that was left of the old countdown, but are too short for a
    // new one of three seconds to run out. An end here would mean the old countdown had gone on.
    stepFrames(120);
    EXPECT_FALSE(board_->isGameEnded());
}

TEST_F(EndlessRulesOnBoard, AfterTheEndNothingLandsAndTouchesAreIgnored) {
    makeBoard();
    start();
    shootAt({187.5f, 600.f});
    BallSprite* flying = board_->getActiveBall();
    ASSERT_TRUE(flying->getIsShooting());
    const size_t eggs = board_->core().list().size();
    // Ended while the egg is in flight, so that a landing is still due when the board stops.
    board_->onGameEnd();
    stepFrames(120);
    EXPECT_EQ(board_->getActiveBall(), flying);
    EXPECT_FALSE(board_->core().list().contains(flying));
    // Fewer is allowed, since the end throws the wall's eggs down.
    EXPECT_LE(board_->core().list().size(), eggs);
    // A touch does nothing any more.
    board_->onTouchBegan(nullptr, nullptr);
    EXPECT_EQ(board_->getActiveBall(), flying);
}

TEST_F(EndlessRulesOnBoard, AfterTheEndTheClocksStopAndNothingMoreHappens) {
    makeBoard();
    start();
    shootAt({187.5f, 600.f});
    stepFrames(2);
    board_->onGameEnd();
    const float visitor = board_->timers().visitorTimer();
    const float shake = board_->timers().shakeTimer();
    // Cleared after the end, so the shot fired above is not counted against the sounds that must
    // stay away.
    clearAudio();
    stepFrames(60 * 70);  // long past the first visitor and the first shaking eggs
    EXPECT_EQ(board_->timers().visitorTimer(), visitor);
    EXPECT_EQ(board_->timers().shakeTimer(), shake);
    EXPECT_EQ(board_->getChildByTag(GameLayer::kVisitorTag), nullptr);
    for (const char* none : {"SE_Button_1.mp3", "SE_Whirleysiren.mp3", "SE_Xwhirleyscoming1.mp3", "SE_Shot.mp3"}) {
        EXPECT_EQ(countEffect(none), 0) << none;
    }
}

TEST_F(EndlessRulesOnBoard, TheEndHidesTheSlingshotDefeatsTheCompanionAndStampsTheWall) {
    makeBoard();
    start();
    board_->onGameEnd();
    // The arrow, both rubbers, the hand and the next egg go at once. The slingshot itself, tag 38,
    // stays until the foot comes.
    for (int tag : {2, 40, 41, 42, 34}) {
        ASSERT_NE(board_->getChildByTag(tag), nullptr) << tag;
        EXPECT_FALSE(board_->getChildByTag(tag)->isVisible()) << tag;
    }
    EXPECT_FALSE(board_->getActiveBall()->isVisible());
    EXPECT_EQ(board_->dinosaur()->getSpriteFrameName(), "steggy_die.png");
    EXPECT_EQ(board_->getCompanion()->getSpriteFrameName(), "tanksheet_die.png");
    int alerts = 0;
    for (engine::Node* child : board_->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // The alert stamps have no tag looked up here; they are picked out by z-order 4 and their
        // frame names.
        if (sprite == nullptr || child->getLocalZOrder() != 4) continue;
        const std::string& frame = sprite->getSpriteFrameName();
        if (frame == "steggy_alert.png" || frame == "tanksheet_alert.png") ++alerts;
    }
    EXPECT_EQ(alerts, 2);
    // The foot comes after 0.5 s: the dinosaur, the companion and the slingshot go.
    stepFrames(29);
    EXPECT_TRUE(board_->getChildByTag(38)->isVisible());
    stepFrames(2);
    EXPECT_FALSE(board_->getChildByTag(38)->isVisible());
    EXPECT_FALSE(board_->dinosaur()->isVisible());
    EXPECT_FALSE(board_->getCompanion()->isVisible());
    // Every wall egg is thrown down, breaks and falls away.
    stepFrames(120);
    EXPECT_TRUE(board_->core().list().empty());
    for (engine::Node* child : board_->getChildren()) {
        EXPECT_FALSE(child->getTag() == 5 && dynamic_cast<BallSprite*>(child) != nullptr) << "a wall egg is left";
    }
}

struct VisitorHitCase {
    const char* name;
    bool dynamite;
};

TEST_F(EndlessRulesOnBoard, AShotThatHitsTheVisitorTakesItsEgg) {
    const VisitorHitCase cases[] = {{"an egg breaks with it and the slingshot is reloaded", false},
                                    {"dynamite flies on", true}};
    for (const VisitorHitCase& c : cases) {
        makeBoard();
        start();
        GameManager* game = GameManager::getInstance();
        const int watched = game->getWhirleyWatched();
        board_->launchVisitor();
        auto* visitor = dynamic_cast<Whirley*>(board_->getChildByTag(GameLayer::kVisitorTag));
        ASSERT_NE(visitor, nullptr) << c.name;
        const float speed = visitor->getSpeed();
        // Must come before the shot, while the active egg still sits in the slingshot.
        if (c.dynamite) board_->getActiveBall()->transformToBoom();
        shootAt({187.5f, 600.f});
        stepFrames(2);
        BallSprite* shot = board_->getActiveBall();
        ASSERT_TRUE(shot->getIsShooting()) << c.name;
        // The visitor flies into the egg's way.
        const engine::Vec2 carried = visitor->convertToWorldSpace(visitor->getEgg()->getPosition());
        visitor->setPosition(visitor->getPosition() + (shot->getPosition() - carried));
        clearAudio();
        stepFrames(1);
        EXPECT_EQ(board_->getVisitorEgg(), nullptr) << c.name;
        EXPECT_EQ(visitor->getEgg(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(visitor->getSpeed(), 2.f * speed) << c.name;
        EXPECT_EQ(board_->getVisitorsHit(), 1) << c.name;
        EXPECT_EQ(game->getWhirleyWatched(), watched + 1) << c.name;
        EXPECT_EQ(countEffect("SE_WhirleyHit.mp3"), 1) << c.name;
        EXPECT_GE(countEffect("SE_BreakEgg.mp3"), 1) << c.name;
        if (c.dynamite) {
            EXPECT_EQ(board_->getActiveBall(), shot) << c.name;
            EXPECT_TRUE(shot->getIsShooting()) << c.name;
        } else {
            BallSprite* loaded = board_->getActiveBall();
            EXPECT_NE(loaded, shot) << c.name;
            EXPECT_FALSE(loaded->getIsShooting()) << c.name;
            EXPECT_EQ(loaded->getPosition(), board_->getRestPoint()) << c.name;
            EXPECT_EQ(board_->getLoadedCopy(), nullptr) << c.name;
            EXPECT_EQ(shot->getSpriteFrameName(), "egg_break_1.png") << c.name;
        }
        // A hit keeps the colours and makes the next visitor faster: 135 + 75.
        const int colours = board_->getColourCount();
        board_->launchVisitor();
        Whirley* next = nullptr;
        for (engine::Node* child : board_->getChildren()) {
            // The visitor that was hit may still be flying off, so it is skipped; looking up the
            // tag could return it instead of the new one.
            if (auto* w = dynamic_cast<Whirley*>(child); w != nullptr && w != visitor) next = w;
        }
        ASSERT_NE(next, nullptr) << c.name;
        EXPECT_FLOAT_EQ(next->getSpeed(), 210.f) << c.name;
        // Colours are dealt from 0, so with three in play the visitor carries number 3, the first
        // not yet dealt. It is still that number after a hit, because the hit added no colour.
        EXPECT_EQ(next->getEgg()->getBallColor(), colours) << c.name;
        // Each case makes a board of its own, so the old one leaves the scene first.
        board_->removeFromParent();
    }
}

TEST_F(EndlessRulesOnBoard, TheVisitorComesSixtySecondsAfterTheFirstShotWithTheNextColour) {
    makeBoard();
    start();
    clearAudio();
    const int colours = board_->getColourCount();
    // The wall is held off the rope meanwhile.
    auto playSeconds = [this](int seconds) {
        for (int s = 0; s < seconds; ++s) {
            stepFrames(60);
            board_->shiftWall(board_->getWallSpeed());
        }
    };
    playSeconds(55);
    EXPECT_EQ(countEffect("SE_Xwhirleyscoming1.mp3"), 0);
    playSeconds(1);
    // A few frames of slack for the warning, due at 60 - 4 = 56 s.
    stepFrames(5);
    EXPECT_EQ(countEffect("SE_Xwhirleyscoming1.mp3"), 1);
    playSeconds(4);
    auto* visitor = dynamic_cast<Whirley*>(board_->getChildByTag(GameLayer::kVisitorTag));
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(countEffect("SE_Whirleysiren.mp3"), 1);
    ASSERT_NE(visitor->getEgg(), nullptr);
    EXPECT_EQ(visitor->getEgg()->getBallColor(), colours);
    EXPECT_FLOAT_EQ(visitor->getSpeed(), 135.f);
    EXPECT_EQ(board_->getVisitorEgg(), visitor->getEgg());
    // It climbs at 0.8 × 135 points per second and leaves the screen with its egg: the colour joins the deal.
    playSeconds(10);
    EXPECT_EQ(board_->getChildByTag(GameLayer::kVisitorTag), nullptr);
    EXPECT_EQ(board_->getColourCount(), colours + 1);
    EXPECT_EQ(board_->getVisitorEgg(), nullptr);
}

TEST_F(EndlessRulesOnBoard, AnEggOfKindEighteenFromItsKindShowsTheBlueEgg) {
    makeBoard();
    BallSprite* egg = BallSprite::createWithColor(18);
    ASSERT_NE(egg, nullptr);
    // Kind 18 shares the blue egg's picture, and it must also have its four crack pieces to break
    // into.
    EXPECT_EQ(egg->getSpriteFrameName(), "ball_blue.png");
    EXPECT_EQ(egg->getCrackPieces().size(), 4u);
}

}  // namespace
