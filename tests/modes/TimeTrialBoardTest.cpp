/*
 * Plays the time trial board frame by frame and checks what the wall, the clock and the results
 * do. A board is made alone by makeTrial or with its scene by runTrialScene; loadPicture then sets
 * the eggs, landActiveAt lands a shot, and stepFrames moves time on in steps of 1/60 second. A
 * landing settles groups, wall depth and the direction of the wall at once, while movement, the
 * clock and the ending need frames afterwards. The tests reach the current board through trial_,
 * so pointers into an earlier board must not be used after a new one is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "board/BallSprite.h"
#include "board/TankSheet.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "modes/GameBoards.h"
#include "modes/TimeTrialGameScene.h"
#include "modes/support/TimeTrialFixture.h"
#include "screens/EndingLayer.h"
#include "screens/PauseLayer.h"
#include "state/GameManager.h"

namespace {

// Adds measuring helpers and ready-made situations. loadColumn, lowestBottom and clearWithAGroup
// work on trial_, so a board has to be made before they are called.
class TimeTrialBoard : public TimeTrialFixture {
protected:
    // A column of eggs from `topRow` down to `bottomRow` in column 0, held by the anchor row when it reaches
    // it.
    std::vector<BallSprite*> loadColumn(int topRow, int bottomRow, const char* letter = "b") {
        // Both ends count: 21 down to 12 gives ten rows of one letter.
        return trial_->loadPicture(topRow, std::vector<std::string>(static_cast<size_t>(topRow - bottomRow + 1), letter));
    }
    // Measures the drawn boxes and not the row numbers, so it also shows movement within a row. An
    // empty board gives 1e9. The cast relies on the board's eggs being BallSprites.
    float lowestBottom() const {
        float lowest = 1e9f;
        for (BoardEgg* egg : trial_->core().list().eggs()) {
            lowest = std::min(lowest, static_cast<BallSprite*>(egg)->getBoundingBox().getMinY());
        }
        return lowest;
    }
    // Counts the direct children, so a second ending layer shows up as 2, which a lookup of a
    // single layer would hide.
    int endingLayers(engine::Node* game) const {
        int count = 0;
        for (engine::Node* child : game->getChildren()) count += dynamic_cast<EndingLayer*>(child) != nullptr ? 1 : 0;
        return count;
    }
    static std::string text(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr ? label->getString() : "<none>";
    }
    // The last two eggs of the wall and a third of their kind landing beside them: the board is cleared.
    void clearWithAGroup() {
        trial_->loadPicture(12, {"g g"});
        // The two greens stand in columns 0 and 1 of row 12, so a landing in column 2 makes three
        // in a line.
        trial_->landActiveAt(BallKind::Green, 2, 12);
    }
};

TEST_F(TimeTrialBoard, TheWallOfEachDifficultyHangsFromItsFirstRowUnderTheFrame) {
    struct Case {
        EndlessMode difficulty;
        float width, height;
        int firstRow;  // int(9 × device scale), truncated
        int rows, colours, rowLimit;
    };
    // The device scale is the screen's height in points over 667, with a width of 375 points. For
    // 1080x2340 that is 2340 × 375 / 1080 = 812.5, over 667 about 1.218, and 9 × 1.218 = 10.96 is
    // cut to 10.
    const Case cases[] = {
        {EndlessMode::Easy, 750, 1334, 9, 59, 5, 90},
        {EndlessMode::Normal, 750, 1334, 9, 29, 7, 45},
        {EndlessMode::Hard, 750, 1334, 9, 14, 9, 30},
        {EndlessMode::Easy, 1080, 1920, 8, 59, 5, 90},   // device scale 0.99955: 8.996 is truncated
        {EndlessMode::Hard, 1080, 2340, 10, 14, 9, 30},  // device scale 1.218
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << static_cast<int>(c.difficulty) << " on " << c.width << "x"
                                        << c.height);
        useScreen(c.width, c.height);
        makeTrial(c.difficulty);
        const GridGeometry& g = trial_->core().geometry();
        std::map<int, int> perRow;
        std::set<BallColor> kinds;
        float highestTop = -1e9f;
        for (BoardEgg* boardEgg : trial_->core().list().eggs()) {
            auto* egg = static_cast<BallSprite*>(boardEgg);
            ++perRow[egg->row()];
            kinds.insert(egg->getBallColor());
            highestTop = std::max(highestTop, egg->getBoundingBox().getMaxY());
        }
        ASSERT_EQ(static_cast<int>(perRow.size()), c.rows);
        EXPECT_EQ(perRow.begin()->first, c.firstRow);
        EXPECT_EQ(perRow.rbegin()->first, c.firstRow + c.rows - 1);
        // Even rows are shifted by half an egg and hold one egg fewer.
        for (const auto& [row, count] : perRow) EXPECT_EQ(count, row % 2 == 0 ? 8 : 9) << "row " << row;
        EXPECT_EQ(static_cast<int>(kinds.size()), c.colours);
        // Together with the count above, this shows that the kinds run from 0 to colours - 1
        // without a gap, as long as none is negative.
        EXPECT_LT(*kinds.rbegin(), c.colours);
        EXPECT_EQ(trial_->getColourCount(), c.colours);
        EXPECT_EQ(trial_->getRowLimit(), c.rowLimit);
        EXPECT_EQ(trial_->getFirstRow(), c.firstRow);
        EXPECT_EQ(trial_->rowsToGo(), c.rows);

        // The parity of this row decides the frame's shift. Easy on the first screen gives 9 + 59
        // - 1 = 67, odd and unshifted; hard gives 9 + 14 - 1 = 22, even and shifted.
        const int topRow = c.firstRow + c.rows - 1;
        for (BoardEgg* egg : trial_->core().list().eggs()) {
            EXPECT_EQ(egg->getOnTop(), egg->row() == topRow) << "row " << egg->row();
        }
        EXPECT_FLOAT_EQ(trial_->getTopRowShift(), topRow % 2 == 0 ? g.halfShift() : 0.f);
        const engine::Rect frame = trial_->getTopFrame()->getBoundingBox();
        // The frame overlaps the top eggs by 3 points. Eggs that stick to the frame later keep the
        // same overlap.
        EXPECT_NEAR(frame.getMinY(), highestTop - 3.f, 1e-3f);
        EXPECT_NEAR(frame.getMidX(), 375.f * 0.5f, 1e-3f);
        const engine::Rect rope = trial_->getRope()->getBoundingBox();
        const float p = g.rowPitch;
        // The rope's top lies half a row below the centre of the first row, at 8.5 row pitches
        // when that row is 9.
        EXPECT_NEAR(rope.getMidY(), p * static_cast<float>(c.firstRow) - 0.5f * p - 0.5f * rope.size.height, 1e-3f);
        // The wall rests on the rope: its lowest eggs reach just over the rope's top.
        EXPECT_LT(lowestBottom(), rope.getMaxY());
        EXPECT_GT(lowestBottom(), rope.getMaxY() - 2.f);
        // Takes the board off the scene before the next case makes its own for another screen.
        trial_->removeFromParent();
    }
}

// Rope and left side walls share 32, companion and egg piles 37: the board holds each by its own reference.
TEST_F(TimeTrialBoard, NodesThatShareATagAreEachTheirOwn) {
    makeTrial();
    const std::pair<engine::Node*, int> tagged[] = {
        {trial_->getRope(), 32},       {trial_->leftWalls().front(), 32}, {trial_->rightWalls().front(), 33},
        {trial_->getCompanion(), 37},  {trial_->leftPile(), 37},          {trial_->rightPile(), 37},
        {trial_->getTopFrame(), 31},   {trial_->getActiveBall(), 40},     {trial_->getNextBall(), 35},
    };
    for (const auto& [node, tag] : tagged) {
        ASSERT_NE(node, nullptr) << tag;
        EXPECT_EQ(node->getTag(), tag);
        EXPECT_EQ(node->getLocalZOrder(), tag);
        EXPECT_EQ(node->getParent(), trial_);
    }
    // Tag 37 would fit the egg piles as well; the type shows that this pointer is the companion.
    EXPECT_NE(dynamic_cast<TankSheet*>(trial_->getCompanion()), nullptr);
    // The rope was lowered onto the first row; the left walls stand where every board puts them.
    ASSERT_EQ(trial_->leftWalls().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        engine::Sprite* wall = trial_->leftWalls()[i];
        EXPECT_FLOAT_EQ(wall->getPositionX(), 0.f);
        EXPECT_FLOAT_EQ(wall->getPositionY(), 100.f + 200.f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(trial_->getRope()->getPositionX(), 375.f * 0.5f);
    // 8.5 row pitches is the rope's top for first row 9, and the 5 points are half of the rope's
    // height.
    EXPECT_FLOAT_EQ(trial_->getRope()->getPositionY(), 8.5f * trial_->core().geometry().rowPitch - 5.f);
    // The piles stand on the bottom wall either side of the slingshot, the companion beside it.
    EXPECT_LT(trial_->leftPile()->getPositionX(), trial_->getRestPoint().x);
    EXPECT_GT(trial_->rightPile()->getPositionX(), trial_->getRestPoint().x);
    EXPECT_GT(trial_->getCompanion()->getPositionX(), trial_->getRestPoint().x);
}

TEST_F(TimeTrialBoard, AShotThatWouldMakeTheWallTooDeepBreaksAtOnce) {
    struct Case {
        int wallRows;
        bool stays;
    };
    // The easy wall may have 90 distinct rows; the shot lands in row 8, under the column's lowest egg.
    for (const Case c : {Case{89, true}, Case{90, false}}) {
        SCOPED_TRACE(c.wallRows);
        makeTrial();
        // With 89 rows the column fills rows 9 to 97, and the shot in row 8 makes the 90th, which
        // is allowed. With 90 rows it reaches row 98, so the shot would be the 91st and is taken
        // off again.
        loadColumn(9 + c.wallRows - 1, 9);
        BallSprite* shot = trial_->landActiveAt(BallKind::Red, 0, 8);
        EXPECT_EQ(trial_->core().list().contains(shot), c.stays);
        EXPECT_EQ(trial_->rowsToGo(), 90);  // the wall never keeps more
        EXPECT_EQ(trial_->isRising(), c.stays);  // a shot below the first row lifts the wall, unless it broke
        EXPECT_FALSE(trial_->isDescending());
        trial_->removeFromParent();
    }
}

TEST_F(TimeTrialBoard, TheRowsToGoNeverCountAnEggTakenOffForGoingTooDeep) {
    // On hard the wall may have 30 distinct rows: a shot that would make it 31 is taken off, and the caption
    // says 30, as the wall stands.
    for (int wallRows : {29, 30}) {
        SCOPED_TRACE(wallRows);
        TimeTrialGameScene* game = runTrialScene(EndlessMode::Hard);
        // With 29 rows the shot stays as the 30th; with 30 it is taken off. The caption has to be
        // written after that removal, or the second case would read 31.
        trial_->loadPicture(9 + wallRows - 1, std::vector<std::string>(static_cast<size_t>(wallRows), "b"));
        trial_->landActiveAt(BallKind::Red, 0, 8);
        EXPECT_EQ(trial_->rowsToGo(), 30);
        EXPECT_EQ(text(game->getCaptionLabel()), "Rows\nTo Go\n30");
    }
}

TEST_F(TimeTrialBoard, AnEggThatReachesTheFrameSticksToItInTheColumnItCameFrom) {
    struct Case {
        const char* what;
        EndlessMode difficulty;  // easy: the top row is unshifted; hard: it is shifted by half an egg
        float fromColumns;       // x = left + this × w
        engine::Vec2 direction;
        int column;
    };
    // fromColumns counts from the centre of column 0, and the column is that number without its
    // fraction: 7.97 gives 7, not 8. In a shifted row half an egg comes off first, so 7.97 - 0.5 =
    // 7.47 gives 7, while 0.2 - 0.5 falls below zero and is held at 0. The second case crosses
    // into column 6 during its flight but keeps 7, the column it had before the step.
    const Case cases[] = {
        {"just left of right, straight up", EndlessMode::Easy, 8.f - 0.03f, {0.f, 1.f}, 7},
        {"just into column 7, moving left into 6", EndlessMode::Easy, 7.03f, {-0.5f, 1.f}, 7},
        {"shifted row, left of its first cell", EndlessMode::Hard, 0.2f, {0.f, 1.f}, 0},
        {"shifted row, just left of right", EndlessMode::Hard, 8.f - 0.03f, {0.f, 1.f}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTrial(c.difficulty);
        // With the wall empty the egg can touch nothing but the frame. The row shift read below is
        // still that of the wall the difficulty started with.
        trial_->loadPicture(12, {});
        const GridGeometry& g = trial_->core().geometry();
        const float a = trial_->getTopRowShift();
        const float p = g.rowPitch;
        trial_->getTopFrame()->setPositionY(400.f);  // the frame's bottom edge
        const float x = g.left + c.fromColumns * g.eggWidth;
        // One frame's flight (1150/60 points) takes the egg's top over the frame's edge.
        BallSprite* egg = trial_->launchFrom({x, 403.f - 0.5f * p - 5.f}, c.direction);
        stepFrames(1);
        // A landing puts the next egg into the slingshot, so a different active ball shows that
        // this one has landed.
        ASSERT_NE(trial_->getActiveBall(), egg) << "the egg has not landed";
        EXPECT_FALSE(egg->getIsShooting());
        EXPECT_TRUE(egg->getOnTop());
        EXPECT_EQ(egg->column(), c.column);
        const float y = 403.f - 0.5f * egg->getBoundingBox().size.height;
        EXPECT_FLOAT_EQ(egg->getPositionY(), y);
        EXPECT_EQ(egg->row(), static_cast<int>(std::lround(y / p)));
        EXPECT_FLOAT_EQ(egg->getPositionX(), a + static_cast<float>(c.column) * g.eggWidth + g.left);
        EXPECT_FLOAT_EQ(egg->getAddition(), a);
        // The frame holds it, alone as it is.
        EXPECT_TRUE(trial_->core().list().contains(egg));
        EXPECT_FALSE(trial_->isGameEnded());
        trial_->removeFromParent();
    }
}

TEST_F(TimeTrialBoard, TheWallSinksOntoTheRopeAndIsLiftedOffIt) {
    makeTrial();
    const float ropeTop = trial_->ropeTop();
    engine::Sprite* frame = trial_->getTopFrame();

    // Sinking: every egg is above the first row after the shot.
    loadColumn(21, 12);
    // After this shot the lowest egg is in row 11, two rows above first row 9, so the wall has
    // room to sink.
    trial_->landActiveAt(BallKind::Red, 0, 11);
    EXPECT_FALSE(trial_->isRising());
    EXPECT_TRUE(trial_->isDescending());
    float frameY = frame->getPositionY();
    float bottom = lowestBottom();
    stepFrames(1);
    // Frame and eggs must move by the same step or they would drift apart: 69 points a second
    // down, 1.15 a frame. Lifting runs at 199 points a second, about 3.32 a frame.
    EXPECT_NEAR(frame->getPositionY(), frameY - 69.f / 60.f, 1e-3f);
    EXPECT_NEAR(lowestBottom(), bottom - 69.f / 60.f, 1e-3f);
    int frames = 1;
    // The limit of 600 frames ends the loop even if the wall does not stop. bottom keeps the
    // height before the last step, so the checks after the loop show that the wall stopped on the
    // first frame that took it below the rope's top.
    while (trial_->isDescending() && frames < 600) {
        bottom = lowestBottom();
        stepFrames(1);
        ++frames;
    }
    EXPECT_FALSE(trial_->isDescending());
    EXPECT_LT(lowestBottom(), ropeTop);
    EXPECT_GE(bottom, ropeTop);
    bottom = lowestBottom();
    stepFrames(30);
    EXPECT_FLOAT_EQ(lowestBottom(), bottom);

    // Lifting: a shot that stays in a row below the first row.
    loadColumn(21, 9);
    trial_->landActiveAt(BallKind::Red, 0, 8);
    EXPECT_TRUE(trial_->isRising());
    EXPECT_FALSE(trial_->isDescending());
    frameY = frame->getPositionY();
    bottom = lowestBottom();
    stepFrames(1);
    EXPECT_NEAR(frame->getPositionY(), frameY + 199.f / 60.f, 1e-3f);
    EXPECT_NEAR(lowestBottom(), bottom + 199.f / 60.f, 1e-3f);
    for (frames = 1; trial_->isRising() && frames < 600; ++frames) stepFrames(1);
    // Lifting ends on the first frame that brings the lowest egg to 2 points under the rope's top
    // or higher. The last step can overshoot by less than its own length, which gives the upper
    // bound.
    EXPECT_GE(lowestBottom(), ropeTop - 2.f);
    EXPECT_LT(lowestBottom(), ropeTop - 2.f + 199.f / 60.f);
    // The eggs were re-indexed on the way: the shot is in the first row now.
    EXPECT_EQ(trial_->core().list().eggs().back()->row(), 9);

    // The frame never sinks below the top of the screen, less a row.
    loadColumn(21, 12);
    // Puts the frame's top edge 1 point below its limit. The shot still starts the sinking, but
    // the next frame ends it without moving anything.
    frame->setPositionY(667.f - trial_->core().geometry().rowPitch - frame->getContentSize().height - 1.f);
    trial_->landActiveAt(BallKind::Red, 0, 11);
    EXPECT_TRUE(trial_->isDescending());
    frameY = frame->getPositionY();
    stepFrames(1);
    EXPECT_FALSE(trial_->isDescending());
    EXPECT_FLOAT_EQ(frame->getPositionY(), frameY);
}

TEST_F(TimeTrialBoard, AGroupShowsItsPointsCountsNoneAndUpdatesTheRowsToGo) {
    TimeTrialGameScene* game = runTrialScene();
    // Half a second on the clock makes the score differ from 0, so the check below can tell a
    // clock left alone from one that was reset.
    stepFrames(30);
    trial_->loadPicture(21, {
        "b b b b b b b b b",
        " b b b b b b b b",
        "b b b b b r r b b",
    });
    const float clock = game->getScore();
    // Row 18 is shifted, so its column 4 lies between columns 4 and 5 of row 19 and touches the
    // red egg in 5. The three reds go, and 9 + 8 + 7 eggs stay in three rows.
    trial_->landActiveAt(BallKind::Red, 4, 18);
    EXPECT_EQ(trial_->core().list().size(), 9u + 8u + 7u);
    EXPECT_EQ(text(game->getCaptionLabel()), "Rows\nTo Go\n3");
    // "+10" is shown where the egg landed; the scene's number stays the clock.
    bool shown = false;
    for (engine::Node* child : trial_->getChildren()) {
        if (text(child) == "+10") shown = child->getLocalZOrder() == 48;
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(trial_->scoreCounter().target(), 0);
    EXPECT_FLOAT_EQ(game->getScore(), clock);
    stepFrames(1);
    EXPECT_FLOAT_EQ(game->getScore(), clock + 1.f / 60.f);

    // A real shot up the middle into a fresh easy wall.
    game = runTrialScene();
    stepFrames(1);
    ASSERT_GT(shootAndLand({187.5f, 600.f}), 0);
    // The eggs of a fresh wall are dealt, so the expected number is read from the board and not
    // fixed.
    EXPECT_EQ(text(game->getCaptionLabel()), "Rows\nTo Go\n" + std::to_string(trial_->rowsToGo()));
    EXPECT_TRUE(trial_->isStarted());
}

TEST_F(TimeTrialBoard, NoDealtEggPushesTheWallUp) {
    makeTrial();
    std::map<BallBonus, int> dealt;
    for (int i = 0; i < 3000; ++i) ++dealt[trial_->dealBonus()];
    // count leaves the map as it is, while the [] below adds a 0 for a multiplier that was not
    // dealt, which then fails its check. The loop steps through the values one by one, so the
    // multipliers have to be consecutive.
    EXPECT_EQ(dealt.count(BallMarking::PushUp), 0u);
    for (BallBonus multiplier = BallMarking::FirstMultiplier; multiplier <= BallMarking::LastMultiplier; ++multiplier) {
        EXPECT_GT(dealt[multiplier], 0) << static_cast<int>(multiplier);
    }
    EXPECT_GT(dealt[BallMarking::None], 2500);
}

TEST_F(TimeTrialBoard, TheClockRunsFromTheFirstFrameAfterTheStartBeforeAnyShot) {
    // Not started yet: the clock stands.
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    // The layer is made and attached by hand, without a start: being in the scene must not set the
    // clock going.
    trial_ = TestTimeTrialLayer::create();
    scene()->addChild(trial_, 2, 2);
    stepFrames(30);
    EXPECT_FLOAT_EQ(trial_->getElapsedTime(), 0.f);

    TimeTrialGameScene* game = runTrialScene();
    EXPECT_TRUE(trial_->isScheduledUpdate());
    EXPECT_FLOAT_EQ(game->getScore(), 0.f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(trial_->getElapsedTime(), 1.f / 60.f);
    EXPECT_FLOAT_EQ(game->getScore(), trial_->getElapsedTime());
    // 1 + 89 frames are 1.5 s, shown as 00:01 because the label drops the fraction. The 3600
    // frames further down bring it to 61.5 s, shown as 01:01. isStarted stays false meanwhile, as
    // no shot has been fired.
    stepFrames(89);
    EXPECT_NEAR(trial_->getElapsedTime(), 1.5f, 1e-4f);
    EXPECT_EQ(text(game->getScoreLabel()), "00:01");
    EXPECT_FALSE(trial_->isStarted());
    stepFrames(60 * 60);
    EXPECT_EQ(text(game->getScoreLabel()), "01:01");
}

TEST_F(TimeTrialBoard, BlastingTheLastEggsEndsTheGameWithTheNewEggInTheSlingshot) {
    TimeTrialGameScene* game = runTrialScene();
    trial_->loadPicture(12, {"g g"});
    clearAudio();
    BallSprite* dynamite = trial_->landActiveAt(BallKind::Dynamite, 2, 12);
    EXPECT_TRUE(trial_->core().list().empty());
    EXPECT_TRUE(trial_->isGameEnded());
    // Loading the next egg and ending the game both happen within the landing, before another
    // frame runs.
    BallSprite* loaded = trial_->getActiveBall();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, dynamite);
    EXPECT_EQ(loaded->getParent(), trial_);
    EXPECT_EQ(loaded->getPosition(), trial_->getRestPoint());
    EXPECT_NE(loaded->getBallColor(), BallKind::Dynamite);
    EXPECT_TRUE(trial_->touchesPaused());
    EXPECT_EQ(countEffect("SE_Explode.mp3"), 1);
    EXPECT_EQ(countEffect("SE_Chime.mp3"), 1);
    EXPECT_EQ(countEffect("SE_StageClear.mp3"), 1);
    stepFrames(121);
    EXPECT_EQ(endingLayers(game), 1);
}

TEST_F(TimeTrialBoard, TheClearedSequenceRunsOnceThroughAPauseAndLaterTouches) {
    TimeTrialGameScene* game = runTrialScene();
    stepFrames(60);
    engine::Sprite* frame = trial_->getTopFrame();
    clearAudio();
    clearWithAGroup();
    ASSERT_TRUE(trial_->isGameEnded());
    const float clock = game->getScore();
    const float frameY = frame->getPositionY();
    engine::Sprite* cleared = trial_->getClearedText();
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->getLocalZOrder(), 22);
    EXPECT_FLOAT_EQ(cleared->getScale(), 1.25f);
    EXPECT_EQ(audio().currentTrack(), "");
    stepFrames(30);
    // Half a second into the sequence the text has grown from 1.25 to 1.4.
    EXPECT_NEAR(cleared->getScale(), 1.4f, 1e-3f);

    // A pause of a second in the middle holds the sequence; the board takes no shot after the resume.
    game->pauseGame();
    stepFrames(60);
    EXPECT_EQ(endingLayers(game), 0);
    director()->getEventDispatcher()->dispatchCustomEvent(PauseLayer::kResumeEvent);
    // The resume event is sent directly, so the overlay, if it is still there, is removed by hand
    // and cannot take the touches meant for the board.
    if (engine::Node* overlay = game->getChildByTag(game->style().pauseTag)) overlay->removeFromParent();
    // Effects are counted afresh from here, so the zero counts below speak for the time after the
    // resume.
    clearAudio();
    BallSprite* loaded = trial_->getActiveBall();
    tap({187.5f, 600.f});
    touch(engine::TouchPhase::Began, {100.f, 500.f});
    touch(engine::TouchPhase::Ended, {100.f, 500.f});
    EXPECT_FALSE(loaded->getIsShooting());
    EXPECT_EQ(loaded->getPosition(), trial_->getRestPoint());
    EXPECT_EQ(countEffect("SE_Shot.mp3"), 0);
    // The board is still empty: asking again starts nothing.
    EXPECT_TRUE(trial_->checkGameClear());
    EXPECT_EQ(countEffect("SE_Chime.mp3"), 0);

    // 2 s of the sequence in all: 0.5 s before the pause, 3 frames of touches, the rest now.
    stepFrames(120 - 30 - 3 - 2);
    EXPECT_EQ(endingLayers(game), 0);
    stepFrames(3);
    EXPECT_EQ(endingLayers(game), 1);
    EXPECT_NEAR(frame->getPositionY(), frameY + 667.f, 1e-2f);
    EXPECT_FLOAT_EQ(game->getScore(), clock);  // the clock stopped at the clear
    EXPECT_FALSE(trial_->isScheduledUpdate());
    EXPECT_EQ(hostCalls("submitLeaderBoard").size(), 1u);

    // A long wait and one more tap give a second run its chance: ending layers and leaderboard
    // calls must both stay at one.
    stepFrames(300);
    tap({187.5f, 600.f});
    stepFrames(60);
    EXPECT_EQ(endingLayers(game), 1);
    EXPECT_EQ(hostCalls("submitLeaderBoard").size(), 1u);
    EXPECT_EQ(countEffect("SE_StageClear.mp3"), 0);
}

TEST_F(TimeTrialBoard, TheResultsShowTheTimeAndKeepTheFasterBest) {
    struct Game {
        float seconds;
        const char* time;
        const char* best;
        int stored;
    };
    // The games share one stored best, so their order matters: 95 is stored first, 120 is slower
    // and leaves it, 80 replaces it. Here the lower number wins.
    const Game games[] = {
        {95.7f, "Game Time: 01:35", "Best: 01:35", 95},
        {120.5f, "Game Time: 02:00", "Best: 01:35", 95},
        {80.2f, "Game Time: 01:20", "Best: 01:20", 80},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.seconds);
        TimeTrialGameScene* game = runTrialScene(EndlessMode::Normal);
        trial_->loadPicture(12, {"g g"});
        // Runs one frame less than the rounded total: 95.7 s is 5742 frames, so 5741 pass, about
        // 95.68 s. The table's times lie far enough above a whole second for the missing frame not
        // to change the result.
        stepFrames(static_cast<int>(std::lround(g.seconds * 60.f)) - 1);
        clearWithAGroup();
        ASSERT_TRUE(trial_->isGameEnded());
        stepFrames(120 + 1);
        auto* ending = dynamic_cast<EndingLayer*>(game->getEndingLayer());
        ASSERT_NE(ending, nullptr);
        EXPECT_TRUE(ending->isStageCleared());
        EXPECT_FLOAT_EQ(ending->getScale(), 1.5f);
        // The final score is the time in whole seconds, cut and not rounded: 95.7 gives 95, shown
        // as 01:35.
        EXPECT_EQ(ending->getFinalScore(), static_cast<int>(g.seconds));
        // The combo name is read from the manager because this test does not set it.
        const std::string combo = EndingLayer::getBestComboNameByIndex(GameManager::getInstance()->getBestComboName());
        EXPECT_EQ(resultTexts(ending), std::vector<std::string>{std::string(g.time) + "\nBest combo: " + combo +
                                                                 "\nBabies Hatched: 0 \n" + g.best});
        EXPECT_EQ(GameManager::getInstance()->getBestScoreForMode(GameMode::TimeTrial, EndlessMode::Normal), g.stored);
    }
}

TEST_F(TimeTrialBoard, TheSceneFlowStartsTheRealBoard) {
    EXPECT_TRUE(GameBoards::isBuilt(GameMode::TimeTrial));
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Hard);
    // The scene comes from GameBoards and not from the fixture, so nothing here starts the board
    // by hand. Its 14 rows exist before the scene is shown, and the clock has to start by itself
    // within two frames of the scene change.
    auto* game = dynamic_cast<TimeTrialGameScene*>(GameBoards::createGameScene(GameMode::TimeTrial));
    ASSERT_NE(game, nullptr);
    TimeTrialGameLayer* board = game->getGameLayer();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->rowsToGo(), 14);
    director()->replaceScene(game);
    stepFrames(2);
    EXPECT_TRUE(board->isScheduledUpdate());
    EXPECT_GT(board->getElapsedTime(), 0.f);
}

}  // namespace
