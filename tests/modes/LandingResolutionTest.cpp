/*
 * Lands balls in chosen cells of a prepared wall and checks what follows: broken groups, combos,
 * dynamite, bonus eggs, scores and sounds. Each test makes the board, loads a picture and then
 * calls landActiveAt, which resolves the landing without a flight. Combos, score targets and
 * removed eggs can be read at once, while sounds, badges and wall movement need frames, counted at
 * 60 a second. Scores are read from the counter's target because the shown number runs after it.
 */
#include <gtest/gtest.h>

#include "board/BallSprite.h"
#include "engine/Label.h"
#include "modes/support/EndlessFixture.h"
#include "state/GameManager.h"

namespace {

class LandingResolution : public EndlessFixture {
protected:
    // A wall held by row 21, with pairs of reds to complete and blues around them.
    void loadPairs() {
        // The first string is row 21 and each next one is a row lower, down to 13. Strings that
        // start with a space are the rows shifted by half a cell, with eight places instead of
        // nine.
        board_->loadPicture(21, {
            "b b b b b b b b b",
            " r r b r r b r r",
            "b . b b . b b . b",
            " b b b b b b b b",
            "r r b r r b r r b",
            " . b b . b b . b",
            "b b b b b b b b b",
            " r r b r r b r r",
            "b . b b . b b . b",
        });
    }
    // The holes under each pair of reds, where a third red touches both.
    std::vector<std::pair<int, int>> pairCells() const {
        // Row 19 has its holes at columns 1, 4 and 7. A ball at column 1 touches the reds at
        // columns 0 and 1 of the shifted row 20, which makes a group of three.
        return {{1, 19}, {4, 19}, {7, 19}, {0, 16}, {3, 16}, {6, 16}, {1, 13}, {4, 13}, {7, 13}};
    }
    // Reads the score label under tag 47; without one the text is empty.
    std::string label() const {
        auto* text = dynamic_cast<engine::Label*>(board_->getChildByTag(47));
        return text != nullptr ? text->getString() : "";
    }
};

// The first two landings get 60 frames each and the third none, so the count of 12 starts at the
// third break. Clearing the audio before each landing leaves only that one's sounds to count.
TEST_F(LandingResolution, TheComboIsAnnouncedTwelveFramesAfterTheThirdBreak) {
    makeBoard();
    loadPairs();
    const auto cells = pairCells();
    for (int i = 0; i < 3; ++i) {
        clearAudio();
        board_->landActiveAt(BallKind::Red, cells[i].first, cells[i].second);
        if (i < 2) stepFrames(60);
    }
    EXPECT_EQ(board_->combo().combo(), 3);
    stepFrames(11);
    EXPECT_EQ(countEffect("SE_Combo_1.mp3"), 0);
    stepFrames(1);
    EXPECT_EQ(countEffect("SE_Combo_1.mp3"), 1);
    EXPECT_EQ(GameManager::getInstance()->getBestComboName(), 3);
    EXPECT_EQ(hostCalls("vibrateSuperLight").size(), 1u);
}

// The nine landings follow with no frames between them. The ninth resets the running combo to 0,
// while the best combo keeps the 9, and the next active ball is the dynamite.
TEST_F(LandingResolution, TheNinthComboArmsDynamiteWhichBlastsWithoutCounting) {
    makeBoard();
    loadPairs();
    for (const auto& [column, row] : pairCells()) board_->landActiveAt(BallKind::Red, column, row);
    EXPECT_EQ(board_->combo().combo(), 0);
    EXPECT_EQ(GameManager::getInstance()->getBestComboName(), 9);
    BallSprite* dynamite = board_->getActiveBall();
    EXPECT_EQ(dynamite->getBallColor(), BallKind::Dynamite);
    EXPECT_NE(dynamite->getChildByTag(BallSprite::kBoomTag), nullptr);
    EXPECT_NE(board_->getChildByTag(43), nullptr);
    EXPECT_TRUE(board_->touchesPaused());
    stepFrames(12);
    EXPECT_EQ(countEffect("SE_Combo_7_Dynamite.mp3"), 1);
    // With the 12 frames before, 52 have passed, more than the 45 that 0.75 s takes. Touches stay
    // paused until the flash has gone.
    stepFrames(40);  // the flash blinks for 0.75 s
    EXPECT_FALSE(board_->touchesPaused());
    EXPECT_EQ(board_->getChildByTag(43), nullptr);

    const size_t before = board_->core().list().size();
    const int target = board_->scoreCounter().target();
    clearAudio();
    board_->landActiveAt(BallKind::Dynamite, 3, 12);
    EXPECT_EQ(countEffect("SE_Explode.mp3"), 1);
    EXPECT_EQ(countEffect("SE_BreakEgg.mp3"), 3);
    EXPECT_EQ(board_->combo().combo(), 0);  // a blast counts no combo
    EXPECT_LT(board_->core().list().size(), before);
    // 100 for the blast, 10 for each egg it set free.
    EXPECT_EQ((board_->scoreCounter().target() - target - 100) % 10, 0);
    // The remainder check alone would accept a gain of 90, since -10 % 10 is also 0, so the floor
    // of 100 needs its own line.
    EXPECT_GE(board_->scoreCounter().target() - target, 100);
}

TEST_F(LandingResolution, ADynamiteBlastShakesTheBoardAndLiftsTheWallWithoutABadge) {
    makeBoard();
    loadPairs();
    BallSprite* far = static_cast<BallSprite*>(board_->core().list().eggs().front());  // row 21, out of reach
    const float y = far->getPositionY();
    const size_t before = board_->core().list().size();
    board_->landActiveAt(BallKind::Dynamite, 4, 13);
    ASSERT_LT(board_->core().list().size(), before);
    // Confirmed to be still in the list before its position is read, because the blast removes
    // eggs.
    ASSERT_TRUE(board_->core().list().contains(far));
    EXPECT_GE(board_->getNumberOfRunningActions(), 1);  // the board shakes
    EXPECT_EQ(board_->badge(), nullptr);
    // Every egg left moves up by 0.15 of the visible height in 0.25 s.
    stepFrames(15);
    // With a visible height of 667 the lift is about 100 points. It is measured again after 15
    // more frames to show that the wall stops there.
    EXPECT_NEAR(far->getPositionY() - y, 0.15f * 667.f, 0.5f);
    stepFrames(15);
    EXPECT_NEAR(far->getPositionY() - y, 0.15f * 667.f, 0.5f);
    EXPECT_EQ(board_->getNumberOfRunningActions(), 0);  // the 0.3 s shake is over
    EXPECT_EQ(board_->getPosition(), engine::Vec2());
}

// The limits sit on both sides of two seconds: 15 + 104 = 119 frames is still rising, and 121 is
// over.
TEST_F(LandingResolution, APushUpEggRaisesTheWallForTwoSeconds) {
    makeBoard();
    loadPairs();
    board_->core().list().eggs()[9]->storeBallBonus(1);  // the first red of row 20
    clearAudio();
    board_->landActiveAt(BallKind::Red, 1, 19);
    EXPECT_TRUE(board_->wallRising());
    EXPECT_EQ(hostCalls("vibrateSuperLight").size(), 1u);
    stepFrames(15);
    EXPECT_EQ(countEffect("SE_MoveUp.mp3"), 1);
    stepFrames(104);
    EXPECT_TRUE(board_->wallRising());
    stepFrames(2);
    EXPECT_FALSE(board_->wallRising());
}

TEST_F(LandingResolution, APushUpOnTheComboLandingLeavesItsAnnouncement) {
    makeBoard();
    loadPairs();
    // The bonus is stored before any landing because list positions shift once eggs break. Row 21
    // fills 0 to 8, so row 20 starts at 9 and its seventh egg is 15.
    board_->core().list().eggs()[15]->storeBallBonus(1);  // the third pair's first red, row 20
    const auto cells = pairCells();
    for (int i = 0; i < 3; ++i) {
        clearAudio();
        board_->landActiveAt(BallKind::Red, cells[i].first, cells[i].second);
        if (i < 2) stepFrames(60);
    }
    ASSERT_TRUE(board_->wallRising());
    EXPECT_EQ(board_->combo().combo(), 3);
    // The combo sound is due at frame 12 and the lift sound at 15, so both must survive the same
    // landing.
    stepFrames(12);
    EXPECT_EQ(countEffect("SE_Combo_1.mp3"), 1);
    stepFrames(3);
    EXPECT_EQ(countEffect("SE_MoveUp.mp3"), 1);
}

// A group of three is worth 10, tripled to 30. The multiplier still holds after 1200 frames and
// has ended, badge included, by 1212.
TEST_F(LandingResolution, AMultiplierRunsTwentySecondsWithItsBadge) {
    makeBoard();
    loadPairs();
    board_->core().list().eggs()[9]->storeBallBonus(3);
    board_->landActiveAt(BallKind::Red, 1, 19);
    EXPECT_EQ(board_->getMultiplier(), 3);
    EXPECT_EQ(label(), "+10x3");
    EXPECT_EQ(board_->scoreCounter().target(), 30);
    ASSERT_NE(board_->getChildByTag(48), nullptr);
    stepFrames(60 * 20);
    EXPECT_EQ(board_->getMultiplier(), 3);
    stepFrames(12);
    EXPECT_EQ(board_->getMultiplier(), 1);
    EXPECT_EQ(board_->getChildByTag(48), nullptr);
}

// The group gives 10 and the four freed blues 40, so 50 × 3 = 150. The nine eggs left are row 21.
TEST_F(LandingResolution, FreedEggsScoreTenEachUnderTheMultiplier) {
    makeBoard();
    // The reds hold the four blues below them; breaking them frees the blues.
    board_->loadPicture(21, {
        "b b b b b b b b b",
        " . . . r r . . .",
        ". . . b b . . . .",
        " . . . b b . . .",
    });
    board_->core().list().eggs()[9]->storeBallBonus(3);
    board_->landActiveAt(BallKind::Red, 5, 20);
    EXPECT_EQ(label(), "+50x3");
    EXPECT_EQ(board_->scoreCounter().target(), 150);
    EXPECT_EQ(board_->core().list().size(), 9u);
}

TEST_F(LandingResolution, AShakingEggInAGroupHatches) {
    makeBoard();
    board_->loadPicture(21, {
        "b b b b b b b b b",
        " r r! r . . . . .",
    });
    // The "r!" in the picture marks a shaking egg; after the nine of row 21 it is the second of
    // row 20, at index 10.
    BallSprite* shaking = static_cast<BallSprite*>(board_->core().list().eggs()[10]);
    ASSERT_TRUE(shaking->getIsShaking());
    board_->landActiveAt(BallKind::Red, 3, 20);
    EXPECT_EQ(GameManager::getInstance()->getBabiesHatched(), 1);
    EXPECT_EQ(label(), "+60");
    EXPECT_EQ(shaking->getSpriteFrameName().rfind("child_dinosar_", 0), 0u);
    clearAudio();
    stepFrames(6);
    // Either of two sounds may play, so their counts are added and exactly one is expected.
    EXPECT_EQ(countEffect("SE_mama1.mp3") + countEffect("SE_mama2.mp3"), 1);
}

TEST_F(LandingResolution, AGroupOfTwoGivesTheEggAStickAndScoresNothing) {
    makeBoard();
    board_->loadPicture(21, {
        "b b b b b b b b b",
        " r . . . . . . .",
    });
    BallSprite* egg = board_->landActiveAt(BallKind::Red, 1, 20);
    EXPECT_TRUE(egg->getIsAddExplosive());
    EXPECT_TRUE(board_->core().list().contains(egg));
    EXPECT_EQ(board_->getChildByTag(47), nullptr);
    EXPECT_EQ(board_->scoreCounter().target(), 0);
}

TEST_F(LandingResolution, ALandingWellBelowTheRopeBreaksTheEgg) {
    makeBoard();
    board_->loadPicture(21, {"b b b b b b b b b"});
    const float p = board_->core().geometry().rowPitch;
    // Dividing by the row pitch and dropping the fraction picks a row whose number times the pitch
    // is at least 1.3 pitches under the rope. With a pitch of 40 and the rope at 200, (200 - 52) /
    // 40 = 3.7 gives row 3.
    const int row = static_cast<int>((board_->getRope()->getPositionY() - 1.3f * p) / p);
    // A cell under the wall's column far below: the egg hangs alone and falls, or breaks at the line.
    BallSprite* egg = board_->landActiveAt(BallKind::Red, 0, row);
    EXPECT_FALSE(board_->core().list().contains(egg));
}

}  // namespace
