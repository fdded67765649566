#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "board/BallSprite.h"
#include "board/TankSheet.h"
#include "engine/Events.h"
#include "modes/Whirley.h"
#include "modes/support/EndlessFixture.h"

namespace {

class EndlessRulesOnBoard : public EndlessFixture {
protected:
    void start() {
        // The first release starts the game; it flies off into the wall.
        shootAt({187.5f, 600.f});
        flyUntilLanded();
    }
    // The wall's lowest egg moved down to touch the rope.
    void lowerOntoTheRope() {
        float lowestBottom = 1e9f;
        for (BoardEgg* egg : board_->core().list().eggs()) {
            lowestBottom = std::min(lowestBottom, static_cast<BallSprite*>(egg)->getBoundingBox().getMinY());
        }
        board_->shiftWall(board_->ropeTop() - lowestBottom - 1.f);
    }
};

TEST_F(EndlessRulesOnBoard, RowsAreAddedAboveWhenTheTopComesDown) {
    makeBoard();
    board_->loadPicture(21, {"r r r r r r r r r", " b b b b b b b b"});
    stepFrames(1);
    const GridGeometry& g = board_->core().geometry();
    const auto& eggs = board_->core().list().eggs();
    ASSERT_EQ(eggs.size(), 17u + 76u);
    // The first new row sits one pitch above row 21, shifted by half an egg width (the row below is not).
    const BoardEgg* first = eggs[17];
    EXPECT_EQ(first->row(), 22);
    EXPECT_FLOAT_EQ(first->getAddition(), g.halfShift());
    EXPECT_FLOAT_EQ(first->eggPosition().x, g.left + g.halfShift());
    const BoardEgg* second = eggs[17 + 8];
    EXPECT_EQ(second->row(), 23);
    EXPECT_FLOAT_EQ(second->getAddition(), 0.f);
    EXPECT_EQ(eggs.back()->row(), 30);
    stepFrames(1);
    EXPECT_EQ(eggs.size(), 93u);  // nothing more while rows stand above row 25
}

TEST_F(EndlessRulesOnBoard, TheWallSinksFastWhileHighAndAtBaseSpeedLow) {
    makeBoard();
    start();
    const float base = board_->getBaseSpeed();
    EXPECT_FLOAT_EQ(board_->getWallSpeed(), base);  // the first rows reach down to row 15: between the two
    board_->shiftWall(10.f * board_->core().geometry().rowPitch);
    stepFrames(1);
    EXPECT_FLOAT_EQ(board_->getWallSpeed(), 8.f * base);
    const float y = board_->core().list().eggs()[0]->eggPosition().y;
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
    while (!board_->isGameEnded() && frames < 300) {
        stepFrames(1);
        ++frames;
        ASSERT_TRUE(board_->rope().pending() || board_->isGameEnded());
    }
    EXPECT_NEAR(frames, 180, 1);
    EXPECT_NE(board_->getChildByTag(4), nullptr);  // the foot
    EXPECT_TRUE(board_->touchesPaused());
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
        if (static_cast<BallSprite*>(egg)->getBoundingBox().getMinY() <= board_->ropeTop() + 3.f) {
            board_->core().list().remove(egg);
        }
    }
    stepFrames(1);
    EXPECT_FALSE(board_->rope().pending());
    EXPECT_TRUE(board_->isWallMoving());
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
    board_->onGameEnd();
    stepFrames(120);
    EXPECT_EQ(board_->getActiveBall(), flying);
    EXPECT_FALSE(board_->core().list().contains(flying));
    EXPECT_LE(board_->core().list().size(), eggs);
    // A touch does nothing any more.
    board_->onTouchBegan(nullptr, nullptr);
    EXPECT_EQ(board_->getActiveBall(), flying);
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
    EXPECT_EQ(egg->getSpriteFrameName(), "ball_blue.png");
    EXPECT_EQ(egg->getCrackPieces().size(), 4u);
}

}  // namespace
