#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/ArrowSprite.h"
#include "board/BallSprite.h"
#include "board/TankSheet.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "modes/support/EndlessFixture.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"
#include "support/BoardFixture.h"

namespace {

class EndlessBoard : public EndlessFixture {};

// The shot straight up from the slingshot (which stands at the middle of the board).
engine::Vec2 straightUp() { return {187.5f, 600.f}; }

TEST_F(EndlessBoard, SpawnsEighteenRowsAndTheSlingshotCluster) {
    makeBoard();
    const auto& eggs = board_->core().list().eggs();
    ASSERT_EQ(eggs.size(), 9u * 9u + 9u * 8u);  // rows 15..32: nine odd rows of 9, nine even rows of 8
    int lowest = 99, highest = 0;
    for (const BoardEgg* egg : eggs) {
        lowest = std::min(lowest, egg->row());
        highest = std::max(highest, egg->row());
        EXPECT_EQ(egg->getAddition() != 0.f, egg->row() % 2 == 0) << "row " << egg->row();
        EXPECT_LT(egg->getBallColor(), 3);  // easy deals three colours
        EXPECT_EQ(static_cast<const BallSprite*>(egg)->isVisible(), egg->row() <= 22) << "row " << egg->row();
    }
    EXPECT_EQ(lowest, 15);
    EXPECT_EQ(highest, 32);
    const std::pair<int, const char*> tagged[] = {{38, "Slingshot"}, {39, "BallSprite"}, {40, "rubber"},
                                                  {41, "rubber"},    {42, "hand"},       {35, "steggy"},
                                                  {34, "BallSprite"}, {36, "TankSheet"}, {31, "rope"},
                                                  {2, "ArrowSprite"}, {46, "bottom"},   {1, "bg"}};
    for (const auto& [tag, what] : tagged) {
        engine::Node* node = board_->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << what;
        EXPECT_EQ(node->getLocalZOrder(), tag) << what;
    }
    EXPECT_NE(dynamic_cast<TankSheet*>(board_->getChildByTag(36)), nullptr);
    EXPECT_EQ(board_->getActiveBall()->getPosition(), board_->getRestPoint());
    EXPECT_EQ(board_->getActiveBall()->getBallBonus(), 0);
    EXPECT_EQ(board_->getNextBall()->getBallBonus(), 0);
}

TEST_F(EndlessBoard, NothingMovesBeforeTheFirstRelease) {
    makeBoard();
    const float y = board_->core().list().front()->eggPosition().y;
    stepFrames(120);
    EXPECT_FLOAT_EQ(board_->core().list().front()->eggPosition().y, y);
    EXPECT_FALSE(board_->isStarted());
}

TEST_F(EndlessBoard, AShotThatBreaksAGroupOfThree) {
    makeBoard();
    std::vector<BallSprite*> wall = board_->loadPicture(21, {
        "b b b b b b b b b",
        " b b b r r b b b",
    });
    BallSprite* red1 = wall[12];
    BallSprite* red2 = wall[13];
    board_->getActiveBall()->setNewType(BallKind::Red);
    clearAudio();
    shootAt(straightUp());
    EXPECT_EQ(countEffect("SE_Shot.mp3"), 1);
    EXPECT_EQ(audio().currentTrack(), "BGM_Game.mp3");
    BallSprite* shot = board_->getActiveBall();
    ASSERT_GT(flyUntilLanded(), 0);
    // It lands under the two reds (the wall has sunk meanwhile), which makes three.
    EXPECT_FALSE(board_->core().list().contains(shot));
    EXPECT_FALSE(board_->core().list().contains(red1));
    EXPECT_FALSE(board_->core().list().contains(red2));
    EXPECT_EQ(board_->core().list().size(), 17u - 2u + 76u);  // nine rows were added on top meanwhile
    EXPECT_EQ(countEffect("SE_Button_1.mp3"), 1);
    EXPECT_EQ(countEffect("SE_Explosion.mp3"), 1);
    EXPECT_EQ(countEffect("SE_BreakEgg.mp3"), 3);
    EXPECT_EQ(board_->scoreCounter().target(), 10);
    auto* label = dynamic_cast<engine::Label*>(board_->getChildByTag(47));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+10");
    EXPECT_EQ(board_->combo().combo(), 1);
    stepFrames(60);
    EXPECT_EQ(board_->shown(), 10);
    EXPECT_EQ(board_->getChildByTag(47), nullptr);  // the label has gone after 0.9 s
}

TEST_F(EndlessBoard, ReleaseDirections) {
    makeBoard();
    const engine::Vec2 pivot = board_->getPivot();
    // Below the pivot the band is pulled: the egg flies from the touch towards the pivot.
    const engine::Vec2 pulled(pivot.x + 30.f, pivot.y - 40.f);
    touch(engine::TouchPhase::Began, pulled);
    touch(engine::TouchPhase::Ended, pulled);
    BallSprite* shot = board_->getActiveBall();
    const engine::Vec2 expected = (pivot - pulled).normalized();
    EXPECT_NEAR(shot->getDirection().x, expected.x, 1e-5f);
    EXPECT_NEAR(shot->getDirection().y, expected.y, 1e-5f);
    EXPECT_EQ(shot->getLocalZOrder(), 5);
}

TEST_F(EndlessBoard, ASideReleaseIsRaisedAndFasterThanAStraightShot) {
    makeBoard();
    const engine::Vec2 side(0.f, board_->getPivot().y + 1.f);
    touch(engine::TouchPhase::Began, side);
    touch(engine::TouchPhase::Ended, side);
    BallSprite* shot = board_->getActiveBall();
    EXPECT_FLOAT_EQ(shot->getDirection().y, 0.25f);  // raised, not normalised again
    EXPECT_LT(shot->getDirection().x, -0.9f);
    EXPECT_GT(shot->getDirection().length(), 1.f);
    const float x = shot->getPositionX();
    stepFrames(1);
    EXPECT_GT(std::fabs(shot->getPositionX() - x), 0.9f * 1150.f / 60.f);
}

TEST_F(EndlessBoard, AReleaseOnTheEggItselfFliesStraightUpSlowly) {
    makeBoard();
    // The egg stands where the finger is lifted: the direction has no length, it normalises to (0, 0)
    // and is raised to (0, 0.25).
    BallSprite* shot = board_->getActiveBall();
    const engine::Vec2 at(board_->getRestPoint().x, board_->getPivot().y + 80.f);
    shot->setPosition(at);
    engine::Touch finger;
    finger.setTouchInfo(0, at, true);
    board_->onTouchEnded(&finger, nullptr);
    ASSERT_TRUE(shot->getIsShooting());
    EXPECT_EQ(shot->getDirection(), engine::Vec2(0.f, 0.25f));
    stepFrames(1);
    EXPECT_FLOAT_EQ(shot->getPositionX(), at.x);
    EXPECT_NEAR(shot->getPositionY() - at.y, 0.25f * 1150.f / 60.f, 1e-3f);
}

TEST_F(EndlessBoard, TouchesDuringAFlightAreIgnored) {
    makeBoard();
    shootAt(straightUp());
    BallSprite* shot = board_->getActiveBall();
    const engine::Vec2 direction = shot->getDirection();
    shootAt({20.f, 600.f});
    EXPECT_EQ(board_->getActiveBall(), shot);
    EXPECT_EQ(shot->getDirection(), direction);
}

TEST_F(EndlessBoard, TheNewNextEggAndTheDinosaurBobFromTheMomentTheNextEggIsMade) {
    makeBoard();
    BallSprite* waiting = board_->getNextBall();
    engine::Sprite* dinosaur = board_->dinosaur();
    const float dinosaurHome = RKMachine::getAdHeight() + 0.6f * dinosaur->getBoundingBox().size.height;
    shootAt(straightUp());
    int frames = 0;
    while (board_->getNextBall() == waiting && frames < 30) {
        stepFrames(1);
        ++frames;
    }
    ASSERT_NE(board_->getNextBall(), waiting) << "the next egg's jump ends after 0.15 s";
    BallSprite* next = board_->getNextBall();
    // Its move in from below and the bob run together, as do the dinosaur's return and its bob.
    EXPECT_EQ(next->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(dinosaur->getNumberOfRunningActions(), 2u);
    // 5 frames on both moves have ended (0.075 s) and the bobs have been lifting them for 1/12 s.
    stepFrames(5);
    EXPECT_GT(dinosaur->getPositionY(), dinosaurHome + 0.5f);
    EXPECT_LT(dinosaur->getPositionY(), dinosaurHome + 9.f);
    // The bob keeps to its 9 points above home: nothing drifts from the overlap.
    for (int i = 0; i < 50; ++i) {
        stepFrames(1);
        ASSERT_GE(dinosaur->getPositionY(), dinosaurHome - 1e-3f) << i;
        ASSERT_LE(dinosaur->getPositionY(), dinosaurHome + 9.f + 1e-3f) << i;
    }
}

}  // namespace
