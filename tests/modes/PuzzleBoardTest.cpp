/*
 * Plays puzzle stages frame by frame on a headless-style fixture and checks the board from the
 * loading of its stage file to the results shown after a clear or a loss. Each test sketches a
 * stage as rows of letters, builds either the board alone or the whole scene around it, lands or
 * shoots eggs, and then steps frames so that movement, countdowns and banners can finish. The
 * order matters: screen size, difficulty, level and stage file must be in place before the board
 * is created, since it lays itself out and loads its eggs then. Sixty frames count as one second
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "state/GameManager.h"
#include "state/RKMachine.h"
#include "board/ArrowSprite.h"
#include "board/BallSprite.h"
#include "board/TankSheet.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "modes/GameBoards.h"
#include "modes/PuzzleGameScene.h"
#include "modes/support/PuzzleFixture.h"
#include "screens/EndingLayer.h"
#include "screens/LabelBMFontAnimated.h"
#include "screens/PauseLayer.h"

namespace {

// Adds stage sketches and board queries to the puzzle fixture. The helpers work on puzzle_, so
// makePuzzle or runPuzzleScene has to come first; dangerRow and stage are static and need no
// board, only the screen settings in force when they are called.
class PuzzleBoard : public PuzzleFixture {
protected:
    // The highest row whose eggs reach down to the danger line (the rope's upper edge) on this screen.
    static int dangerRow() {
        // An egg in row r has its centre at r times the cell height and reaches 0.5 * 32 * 1.15 =
        // 18.4 points below it. It touches the rope when r * height - 18.4 <= ropeTop, so the
        // highest such row is (ropeTop + 18.4) / height rounded down. Rounding up would give a row
        // that hangs clear of the line and never starts the countdown.
        const float ropeTop = RKMachine::getAdHeight() + 0.2f * engine::Director::getInstance()->getVisibleSize().height + 5.f;
        const StageSketch sketch;
        return static_cast<int>(std::floor((ropeTop + 0.5f * 32.f * 1.15f) / sketch.cell.height));
    }
    // Each string is one row, the first standing at topRow and the next ones below it. Letters are
    // eggs (N is a stone), a dot is an empty cell, and a leading space marks a row shifted
    // sideways. The holder lists the first eggs to deal, separated by commas. stepFall is the
    // number of counted landings per stomp: 5 stomps on the fifth, 0 never stomps.
    static StageSketch stage(std::vector<std::string> rows, int topRow = 16, std::string holder = "", int stepFall = 0) {
        StageSketch sketch;
        sketch.rows = std::move(rows);
        sketch.topRow = topRow;
        sketch.holder = std::move(holder);
        sketch.stepFall = stepFall;
        return sketch;
    }
    // A landing in the free far right of row 16 that touches nothing of its kind.
    void quietShot(BallColor kind = BallKind::Pink) { puzzle_->landActiveAt(kind, 9, 16, false); }
    // Counts direct children only, which is where the scene puts its results. A count of 1 shows
    // that the end was announced once, which looking up a single ending layer could not tell.
    int endingLayers(engine::Node* game) const {
        int count = 0;
        for (engine::Node* child : game->getChildren()) count += dynamic_cast<EndingLayer*>(child) != nullptr ? 1 : 0;
        return count;
    }
    std::vector<BallColor> kindsOnBoard() const {
        std::vector<BallColor> kinds;
        for (BoardEgg* egg : puzzle_->core().list().eggs()) kinds.push_back(egg->getBallColor());
        return kinds;
    }
    // A release anywhere above the slingshot: whether it started a shot.
    bool releaseFires() {
        // The touch goes through the real input path, so when the board does take it an egg really
        // flies off and the board is changed. The active egg is read after the release because its
        // shooting flag is the answer; a board with no active egg counts as not firing.
        const engine::Vec2 aim(187.f, 500.f);
        touch(engine::TouchPhase::Began, aim);
        touch(engine::TouchPhase::Ended, aim);
        BallSprite* active = puzzle_->getActiveBall();
        return active != nullptr && active->getIsShooting();
    }
};

TEST_F(PuzzleBoard, TheLevelAndDifficultyPickTheStageFile) {
    struct Case {
        EndlessMode difficulty;
        int level;
        const char* file;
    };
    // Levels past the last stage start over: easy level 30 is still stage 30, while 31 comes back
    // to stage 1. Hard runs out sooner, so its level 13 is already stage 1 again.
    for (const Case& c : {Case{EndlessMode::Easy, 31, "easy_stage_01.tmx"}, Case{EndlessMode::Easy, 30, "easy_stage_30.tmx"},
                          Case{EndlessMode::Hard, 13, "hard_stage_01.tmx"}, Case{EndlessMode::Normal, 21, "normal_stage_21.tmx"}}) {
        SCOPED_TRACE(c.file);
        // Only the file the level reduces to exists, with a picture of its own.
        const int stageNumber = std::atoi(std::string(c.file).substr(std::string(c.file).size() - 6, 2).c_str());
        // The two digits in front of ".tmx" give the number to write, so "hard_stage_01.tmx"
        // yields 1. The gap in the row also checks that an empty cell loads as no egg, leaving
        // four kinds in the order they were drawn.
        writeStage(c.difficulty, stageNumber, stage({"g r b . y"}));
        GameManager::getInstance()->setCurrentDifficulty(c.difficulty);
        GameManager::getInstance()->setCurrentLevel(c.level);
        TestPuzzleLayer* board = TestPuzzleLayer::create();
        EXPECT_EQ(board->getStageFile(), c.file);
        EXPECT_TRUE(board->isStageLoaded());
        std::vector<BallColor> kinds;
        for (BoardEgg* egg : board->core().list().eggs()) kinds.push_back(egg->getBallColor());
        EXPECT_EQ(kinds, (std::vector<BallColor>{BallKind::Green, BallKind::Red, BallKind::Blue, BallKind::Yellow}));
    }
}

TEST_F(PuzzleBoard, TheStageStandsInItsNarrowedFieldUnderItsTopFrame) {
    makePuzzle(stage({"r . . . . . . . . b", " g g"}, 16), EndlessMode::Easy, 1, false);
    const engine::Size cell = puzzle_->getCellSize();
    // 32 * 1.15 * 0.95 = 34.96 points per column. The field from 2.5 to 372.5 is 370 wide, so ten
    // columns take 349.6 and leave room for the half-column shift of the staggered rows.
    EXPECT_FLOAT_EQ(cell.width, 32.f * 1.15f * 0.95f);
    EXPECT_FLOAT_EQ(puzzle_->getLeftEdge(), 2.5f);
    EXPECT_FLOAT_EQ(puzzle_->getRightEdge(), 372.5f);
    EXPECT_EQ(puzzle_->getTopRow(), 16);
    // The intro: everything waits a screen higher, slides down in 2 s, then touches are taken.
    const float H = director()->getVisibleSize().height;
    BallSprite* red = puzzle_->at(0, 16);
    ASSERT_NE(red, nullptr);
    // The eggs start a full screen above their place, and asking for only half a screen keeps the
    // check free of the exact start. It must come before the frames are stepped, as the slide ends
    // at the resting height.
    EXPECT_GT(red->getPositionY(), 16.f * cell.height + 0.5f * H);
    EXPECT_FALSE(puzzle_->play().acceptsInput());
    EXPECT_FALSE(releaseFires());
    stepFrames(kIntroFrames);
    EXPECT_NEAR(red->getPositionY(), 16.f * cell.height, 0.01f);
    EXPECT_TRUE(puzzle_->play().acceptsInput());
    EXPECT_FLOAT_EQ(red->getPositionX(), 2.5f + 0.5f * cell.width);
    EXPECT_NEAR(puzzle_->getTopFrame()->getPositionY(), puzzle_->getTopEdge(), 0.01f);
    EXPECT_NEAR(puzzle_->getTopEdge(), 16.f * cell.height + 0.5f * 32.f * 1.15f, 0.01f);
    EXPECT_FLOAT_EQ(puzzle_->getMoodMeter()->getPercentage(), 0.f);
    EXPECT_FLOAT_EQ(puzzle_->getWallWidth(), 20.f);
    // The meter stands on the right wall, whole on the screen even where the wall is narrower than it.
    const engine::Rect holder = puzzle_->getMeterHolder()->getBoundingBox();
    // Both bounds are needed: at most 375 keeps the meter on the 375-point screen, and more than
    // 370 keeps it against the right side instead of drifting into the field.
    EXPECT_LE(holder.getMaxX(), 375.f);
    EXPECT_GT(holder.getMaxX(), 370.f);
    EXPECT_NEAR(puzzle_->getMoodMeter()->getBoundingBox().getMaxY(), holder.getMaxY(), 0.01f);
    ASSERT_NE(puzzle_->getStageTitle(), nullptr);
    EXPECT_EQ(puzzle_->getStageTitle()->getString(), "Round: 1\nEasy as pie");
    // Shots bounce off the stage's own walls, half a wall inside the field.
    BallSprite* shot = puzzle_->launchFrom({100.f, 300.f}, {-1.f, 0.2f});
    stepFrames(8);
    // The shot left with a negative x, so a positive one after eight frames means it has already
    // bounced. Half of the 20-point wall inside the left edge is 2.5 + 10 = 12.5, which the egg's
    // centre must not pass.
    EXPECT_GT(shot->getDirection().x, 0.f);
    EXPECT_GE(shot->getPositionX(), 2.5f + 10.f);
}

TEST_F(PuzzleBoard, TheBottomWallOfAShortScreenGrowsForTenPointsMoreThanTheAd) {
    struct Case {
        float height;        // pixels of a 750-wide frame
        float extra;         // points added to the ad's height for the wall's size
    };
    for (const Case& c : {Case{1334.f, 0.f}, Case{1000.f, 10.f}, Case{1100.f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "750x" << c.height);
        // The screen has to be set before makePuzzle, because the wall gets its size and position
        // when the board is built.
        useScreen(750.f, c.height);
        makePuzzle(stage({"r r"}));
        const float deviceScale = RKMachine::getDeviceScale();
        const float ad = RKMachine::getAdHeight();
        engine::Node* wall = puzzle_->getChildByTag(49);
        ASSERT_NE(wall, nullptr);
        // The wall's unscaled height works out as 0.67 * 60 = 40.2 points, and it is stretched
        // only when that is too little. An ad of 50 points, for example, would give 50 / 40.2 =
        // 1.24, or 60 / 40.2 = 1.49 with the ten extra points. Both factors stop at 1, so the wall
        // never shrinks below its own size.
        const float expected = std::max(1.f, 1.f / deviceScale) * std::max(1.f, (ad + c.extra) / (0.67f * 60.f));
        EXPECT_NEAR(wall->getScaleY(), expected, 1e-4f);
        EXPECT_NEAR(wall->getPositionY(), ad, 1e-4f) << "the wall stands where the ad ends";
        puzzle_->removeFromParent();
    }
}

// On a short screen the scene draws the board smaller; the finger must still aim where it points on screen.
TEST_F(PuzzleBoard, TheShotFliesTowardsTheTouchedScreenPointOnEveryScreen) {
    for (float height : {1334.f, 1000.f, 1950.f}) {
        SCOPED_TRACE(testing::Message() << "750x" << height);
        useScreen(750.f, height);
        GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
        // Shots of kinds not on the wall, so no landing breaks anything.
        writeStage(EndlessMode::Easy, 1, stage({"r g b y r g b y"}, 16, "pink,violet,pink,violet"));
        runPuzzleScene();
        stepFrames(kIntroFrames);
        const engine::Size visible = director()->getVisibleSize();
        for (const engine::Vec2 target : {engine::Vec2(60.f, 0.75f * visible.height),
                                           engine::Vec2(330.f, 0.6f * visible.height)}) {
            BallSprite* shot = puzzle_->getActiveBall();
            ASSERT_NE(shot, nullptr);
            touch(engine::TouchPhase::Began, target);
            // The egg's place is taken between press and release: afterwards it is flying and its
            // position no longer is the start of the shot. The target is turned into the board's
            // own coordinates, which differ from the screen's when the board is drawn smaller.
            const engine::Vec2 from = shot->getPosition();
            const engine::Vec2 aimed = puzzle_->convertToNodeSpace(target);
            const float arrowTurn = puzzle_->getArrow()->getRotation();
            const engine::Vec2 toArrow = aimed - puzzle_->getArrow()->getPosition();
            // Rotation is counted clockwise from straight up, while atan2 counts anticlockwise
            // from the right, hence 90 minus the angle. A target straight above gives 90 - 90 = 0,
            // one up and to the right at 45 degrees gives 45. The arrow turns about its own
            // position, whereas the shot's direction below is measured from the egg.
            EXPECT_NEAR(arrowTurn, 90.f - std::atan2(toArrow.y, toArrow.x) * 180.f / 3.14159265f, 0.01f);
            touch(engine::TouchPhase::Ended, target);
            ASSERT_TRUE(shot->getIsShooting());
            const engine::Vec2 expected = (aimed - from).normalized();
            EXPECT_NEAR(shot->getDirection().x, expected.x, 1e-4f);
            EXPECT_NEAR(shot->getDirection().y, expected.y, 1e-4f);
            // Two seconds let the shot land and the next egg reach the slingshot, so the second
            // target finds a loaded egg.
            stepFrames(120);
        }
    }
}

TEST_F(PuzzleBoard, TheHolderDealsFirstThenThePoolOfTheBoard) {
    makePuzzle(stage({"g g . y y . N N"}, 16, "red,blue,stone"));
    EXPECT_EQ(puzzle_->getActiveBall()->getBallColor(), BallKind::Red);
    EXPECT_EQ(puzzle_->getNextBall()->getBallColor(), BallKind::Blue);
    // The stones on the wall are left out of the pool, although the holder may still name one. Red
    // and blue are missing too, since the pool is built from the board and not from the queue.
    EXPECT_EQ(puzzle_->bullets().pool(), (std::vector<BallColor>{BallKind::Green, BallKind::Yellow}));
    ASSERT_GE(shootAndLand({187.f, 600.f}), 0);
    stepFrames(20);
    EXPECT_EQ(puzzle_->getActiveBall()->getBallColor(), BallKind::Blue);
    EXPECT_EQ(puzzle_->getNextBall()->getBallColor(), BallKind::Stone);
    // At this point stone, the last of the queue, is waiting as the next egg. Firing the blue one
    // moves it into the slingshot, so from the first pass on the newly dealt egg must come from
    // the pool. The pool is read afresh each time because landings change what is on the board.
    for (int shot = 0; shot < 6; ++shot) {
        SCOPED_TRACE(testing::Message() << "shot " << shot);
        touch(engine::TouchPhase::Began, {300.f, 600.f});
        touch(engine::TouchPhase::Ended, {300.f, 600.f});
        stepFrames(12);  // the next egg is dealt when the old one has jumped into the slingshot
        const std::vector<BallColor>& pool = puzzle_->bullets().pool();
        EXPECT_NE(std::find(pool.begin(), pool.end(), puzzle_->getNextBall()->getBallColor()), pool.end())
            << "after the queue only kinds on the board are dealt";
        stepFrames(60);
    }
}

TEST_F(PuzzleBoard, AnUnknownHolderCodeDealsRed) {
    // The unknown code still uses up its turn: it becomes a red egg and green stays second,
    // instead of being skipped and moving green to the front.
    makePuzzle(stage({"g g"}, 16, "purple,green"));
    EXPECT_EQ(puzzle_->getActiveBall()->getBallColor(), BallKind::Red);
    EXPECT_EQ(puzzle_->getNextBall()->getBallColor(), BallKind::Green);
}

TEST_F(PuzzleBoard, ANoMatchStageDealsRedEggs) {
    makePuzzle(stage({"N N N"}, 16));
    // With only stones on the wall there is no kind to draw from, so dealing has to cope with an
    // empty pool; red is the fallback for both the loaded and the waiting egg.
    EXPECT_TRUE(puzzle_->bullets().pool().empty());
    EXPECT_EQ(puzzle_->getActiveBall()->getBallColor(), BallKind::Red);
    EXPECT_EQ(puzzle_->getNextBall()->getBallColor(), BallKind::Red);
}

TEST_F(PuzzleBoard, TheMeterFillsTowardsTheStompAndEmptiesWithIt) {
    makePuzzle(stage({"g g . y y"}, 16, "", 5));
    const float cellHeight = puzzle_->getCellSize().height;
    BallSprite* green = puzzle_->at(0, 16);
    const float greenY = green->getPositionY();
    const float frameY = puzzle_->getTopFrame()->getPositionY();
    // The shaking moves the board node itself, so its resting position is saved before it starts
    // and compared after the stomp.
    const engine::Vec2 rest = puzzle_->getPosition();
    // With an interval of 5 the meter shows shots / (5 - 1): one landing is 25 percent and the
    // fourth is 100, the warning that the next one stomps. The fifth never shows as a fill,
    // because it resets the meter to 0.
    const float meters[] = {25.f, 50.f, 75.f, 100.f};
    for (int shot = 1; shot <= 4; ++shot) {
        SCOPED_TRACE(testing::Message() << "shot " << shot);
        puzzle_->landActiveAt(BallKind::Pink, 9 - shot, 16, false);
        stepFrames(10);
        EXPECT_FLOAT_EQ(puzzle_->getMoodMeter()->getPercentage(), meters[shot - 1]);
        EXPECT_EQ(puzzle_->getNumberOfRunningActions() > 0, shot == 4) << "the board shakes after the fourth shot";
    }
    clearAudio();
    puzzle_->landActiveAt(BallKind::Pink, 5, 16, false);
    EXPECT_EQ(countEffect("SE_Footfall.mp3"), 1);
    // The top row changes at the landing itself, while the eggs and the frame still need several
    // frames to slide down one cell. Input stays closed in between, so no shot can land on a wall
    // whose rows and positions disagree.
    EXPECT_EQ(puzzle_->getTopRow(), 15);
    EXPECT_FALSE(puzzle_->play().acceptsInput()) << "no touch while the wall steps down";
    stepFrames(10);
    EXPECT_EQ(puzzle_->getNumberOfRunningActions(), 0u) << "the stomp ends the shaking";
    EXPECT_EQ(puzzle_->getPosition(), rest) << "and puts the board back where it rests";
    EXPECT_NEAR(green->getPositionY(), greenY - cellHeight, 0.01f);
    EXPECT_NEAR(puzzle_->getTopFrame()->getPositionY(), frameY - cellHeight, 0.01f);
    EXPECT_EQ(green->row(), 15) << "re-indexed while it moved";
    EXPECT_FLOAT_EQ(puzzle_->getMoodMeter()->getPercentage(), 0.f);
    EXPECT_TRUE(puzzle_->play().acceptsInput());
    EXPECT_FALSE(puzzle_->isReindexing());
}

TEST_F(PuzzleBoard, IntervalsOfOneAndNoneKeepTheMeterEmpty) {
    // The fill of shots / (interval - 1) has no meaning for 1, where it would divide by zero, nor
    // for 0, where no stomp is coming. Both must read 0 percent.
    for (int interval : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "interval " << interval);
        makePuzzle(stage({"g g . y y"}, 16, "", interval));
        for (int shot = 1; shot <= 3; ++shot) {
            // At an interval of 1 the wall drops after every landing, so the shots go to rows 16,
            // 15 and 14 and leave the top at 13. Without stomps the row stays 16.
            puzzle_->landActiveAt(BallKind::Pink, 9 - shot, interval == 1 ? 17 - shot : 16, false);
            stepFrames(12);
            EXPECT_FLOAT_EQ(puzzle_->getMoodMeter()->getPercentage(), 0.f);
        }
        EXPECT_EQ(puzzle_->getTopRow(), interval == 1 ? 13 : 16);
        puzzle_->removeFromParent();
    }
}

TEST_F(PuzzleBoard, AVoidShotIsNotCounted) {
    makePuzzle(stage({"g g . y y"}, 16, "", 5));
    puzzle_->landActiveAt(BallKind::Pink, 8, 16, false);
    stepFrames(10);
    ASSERT_EQ(puzzle_->stomps().shotsSinceStomp(), 1);
    // The reference keeps the egg alive after the board drops it; a bare pointer could not be
    // asked for its parent afterwards. The next kind is noted here too, since the reload replaces
    // the waiting egg.
    engine::RefPtr<BallSprite> shot(puzzle_->getActiveBall());
    const BallColor next = puzzle_->getNextBall()->getBallColor();
    const size_t eggs = puzzle_->core().list().size();
    // The egg reaches 18.4 points from its centre, so its right side is at -25 + 18.4 = -6.6, left
    // of the field's edge at 2.5. Such a shot joins no cell and must leave the stomp count, and
    // with it the meter, untouched.
    puzzle_->snapActiveAt({-25.f, 400.f});  // entirely beyond the left edge
    EXPECT_EQ(shot->getParent(), nullptr) << "the shot is gone";
    EXPECT_NE(puzzle_->getActiveBall(), shot.get());
    EXPECT_EQ(puzzle_->getActiveBall()->getBallColor(), next) << "reloaded as after a landing";
    EXPECT_EQ(puzzle_->core().list().size(), eggs);
    EXPECT_EQ(puzzle_->stomps().shotsSinceStomp(), 1);
    stepFrames(10);
    EXPECT_FLOAT_EQ(puzzle_->getMoodMeter()->getPercentage(), 25.f);
}

TEST_F(PuzzleBoard, AShotReachingTheCeilingSticksUnderTheTopEdge) {
    makePuzzle(stage({"g . . . . . . . . y"}, 16));
    const float topEdge = puzzle_->getTopEdge();
    BallSprite* shot = puzzle_->launchFrom({150.f, 300.f}, {0.f, 1.f});
    stepFrames(40);
    ASSERT_FALSE(shot->getIsShooting());
    EXPECT_TRUE(puzzle_->core().list().contains(shot));
    EXPECT_NEAR(shot->getBoundingBox().getMaxY(), topEdge, 0.01f);
    EXPECT_EQ(shot->row(), 16);
    // (150 - 2.5) / 34.96 is 4.2, so the egg belongs to column 4. It flew at x = 150 but is moved
    // to that column's centre, 2.5 + 4.5 * 34.96 = 159.82.
    const int column = static_cast<int>(std::floor((150.f - 2.5f) / puzzle_->getCellSize().width));
    EXPECT_EQ(shot->column(), column);
    EXPECT_FLOAT_EQ(shot->getPositionX(), 2.5f + (static_cast<float>(column) + 0.5f) * puzzle_->getCellSize().width);
}

TEST_F(PuzzleBoard, OnlyStonesLeftClearTheStage) {
    struct Case {
        const char* name;
        StageSketch stage;
        BallColor shot;
        int column;
    };
    // The first stage holds nothing breakable from the start, and its stone breaks nothing either,
    // yet the landing must clear it. In the second the red shot completes a group of three and
    // leaves two stones. So the test for a clear has to run after each of these landings, not only
    // after a break.
    const Case cases[] = {
        {"a stone shot onto stones", stage({"N N N"}, 16, "stone"), BallKind::Stone, 3},
        {"the last group breaks", stage({"N N r r"}, 16), BallKind::Red, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePuzzle(c.stage);
        puzzle_->landActiveAt(c.shot, c.column, 16, false);
        EXPECT_EQ(puzzle_->play().ended(), StagePlay::End::Cleared);
        for (BallColor kind : kindsOnBoard()) EXPECT_EQ(kind, BallKind::Stone);
        puzzle_->removeFromParent();
    }
}

TEST_F(PuzzleBoard, TheClearTypesItsBannerAndShowsTheBonus) {
    makePuzzle(stage({"r r"}, 16));
    clearAudio();
    puzzle_->landActiveAt(BallKind::Red, 2, 16, false);
    ASSERT_EQ(puzzle_->play().ended(), StagePlay::End::Cleared);
    EXPECT_EQ(countEffect("SE_Chime.mp3"), 1);
    EXPECT_EQ(countEffect("SE_StageClear.mp3"), 1);
    EXPECT_TRUE(puzzle_->touchesPaused());
    LabelBMFontAnimated* banner = puzzle_->getBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getString(), "Round Clear Bonus");
    stepFrames(24);
    // At 0.4 s the typing has not begun and the whole banner is hidden. Once it types, letters not
    // yet reached stand at scale 0, so a first letter at 1 and a last one at 0 show it is halfway.
    EXPECT_FALSE(banner->isVisible());
    stepFrames(12);  // 0.6 s: the typing began 0.1 s ago
    EXPECT_TRUE(banner->isVisible());
    const int last = banner->numLetters() - 1;
    EXPECT_FLOAT_EQ(banner->getLetter(0)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(banner->getLetter(last)->getScale(), 0.f);
    EXPECT_FALSE(puzzle_->getBonusLabel()->isVisible());
    stepFrames(60);  // 1.6 s
    EXPECT_FLOAT_EQ(banner->getLetter(last)->getScale(), 1.f);
    EXPECT_TRUE(puzzle_->getBonusLabel()->isVisible());
    EXPECT_EQ(puzzle_->getBonusLabel()->getString(), "+500");
    EXPECT_EQ(countEffect("SE_Inchypop.mp3"), 3);
}

TEST_F(PuzzleBoard, AStoneStartsNoGroup) {
    makePuzzle(stage({"N N . r", " N"}, 16, "stone,stone"));
    puzzle_->landActiveAt(BallKind::Stone, 2, 16, false);  // touching three stones
    // Three stones and a red are on the wall, and the shot makes five: nothing broke. The red that
    // remains is also why the stage has not ended.
    EXPECT_EQ(kindsOnBoard().size(), 5u);
    EXPECT_EQ(puzzle_->play().ended(), StagePlay::End::None);
}

TEST_F(PuzzleBoard, GroupsHangFromTheTopRowAndFallBelowIt) {
    makePuzzle(stage({"g g b . . . . . . y", " . . b", "r r"}, 16));
    // Breaking the blue pair frees the reds hanging from it.
    puzzle_->landActiveAt(BallKind::Blue, 3, 16, false);
    // Touching row 16 is enough to hold an egg, so the lone yellow stays although it has no
    // neighbour. The blues go as a group of three, and the reds below the top row go with them.
    EXPECT_EQ(kindsOnBoard(), (std::vector<BallColor>{BallKind::Green, BallKind::Green, BallKind::Yellow}));
}

TEST_F(PuzzleBoard, ThreeSecondsOnTheDangerLineLoseTheStage) {
    const int row = dangerRow();
    makePuzzle(stage({"g g y"}, row), EndlessMode::Easy, 1, false);
    clearAudio();
    int frames = 0;
    // The intro is stepped one frame at a time to catch the moment the countdown starts; the limit
    // makes a countdown that never starts fail the test instead of hanging it.
    while (!puzzle_->danger().pending() && frames < kIntroFrames) {
        stepFrames(1);
        ++frames;
    }
    ASSERT_TRUE(puzzle_->danger().pending()) << "the eggs came down onto the line";
    EXPECT_EQ(countEffect("SE_Warning.mp3"), 1);
    EXPECT_EQ(countEffect("SE_Footfallrumble.mp3"), 1);
    int countdown = 0;
    while (puzzle_->play().ended() == StagePlay::End::None && countdown < 400) {
        stepFrames(1);
        ++countdown;
    }
    // Three seconds are 180 frames, with one frame of tolerance for where in a frame the countdown
    // began and ended.
    EXPECT_NEAR(countdown, 180, 1);
    EXPECT_GT(puzzle_->at(0, row)->getNumberOfRunningActions(), 0u) << "blinking";
    EXPECT_EQ(puzzle_->play().ended(), StagePlay::End::Lost);
    EXPECT_FALSE(puzzle_->getActiveBall()->isVisible());
    stepFrames(45);
    EXPECT_FALSE(puzzle_->dinosaur()->isVisible());
    EXPECT_NEAR(puzzle_->getTopFrame()->getPositionY(), RKMachine::getAdHeight(), 0.01f) << "the wall is stamped flat";
    EXPECT_EQ(countEffect("SE_Explode.mp3"), 1);
}

// --- The end comes once -------------------------------------------------------------------------------

TEST_F(PuzzleBoard, AClearedStageIsNeverLostAfterwards) {
    // The last breakable eggs sit on the danger line: the countdown runs when the clear comes.
    const int row = dangerRow();
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    writeStage(EndlessMode::Easy, 1, stage({"N r r"}, row));
    PuzzleGameScene* game = runPuzzleScene();
    stepFrames(kIntroFrames);
    ASSERT_TRUE(puzzle_->danger().pending());
    puzzle_->landActiveAt(BallKind::Red, 3, row, false);
    ASSERT_EQ(puzzle_->play().ended(), StagePlay::End::Cleared);
    // Five seconds outlast the three of the countdown that was pending at the clear. If the clear
    // had left it running, the loss would have come by now and added a second ending.
    stepFrames(5 * 60);
    EXPECT_EQ(puzzle_->play().ended(), StagePlay::End::Cleared);
    EXPECT_EQ(endingLayers(game), 1);
    auto* ending = dynamic_cast<EndingLayer*>(game->getEndingLayer());
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->isStageCleared());
}

TEST_F(PuzzleBoard, NoTouchIsTakenAfterTheClearThroughPauseAndResume) {
    writeStage(EndlessMode::Easy, 1, stage({"r r . . . . . . y y"}, 16));
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    PuzzleGameScene* game = runPuzzleScene();
    stepFrames(kIntroFrames);
    puzzle_->landActiveAt(BallKind::Yellow, 7, 16, false);
    puzzle_->landActiveAt(BallKind::Red, 2, 16, false);
    ASSERT_EQ(puzzle_->play().ended(), StagePlay::End::Cleared);
    game->pauseGame();
    stepFrames(20);
    auto* overlay = dynamic_cast<PauseLayer*>(game->getChildByTag(game->style().pauseTag));
    ASSERT_NE(overlay, nullptr);
    overlay->resumeTouched(nullptr);
    stepFrames(20);
    ASSERT_EQ(game->getChildByTag(game->style().pauseTag), nullptr);
    // Resuming wakes the touch listener whatever the stage's state, so a paused listener alone
    // cannot keep input off after a clear. The stage's own refusal of input has to do it, which
    // the release below checks.
    EXPECT_FALSE(puzzle_->touchesPaused()) << "the resume woke the board's touch listener";
    EXPECT_FALSE(releaseFires());
}

TEST_F(PuzzleBoard, AStompEndingAfterTheClearLeavesTouchesOff) {
    makePuzzle(stage({"r r . . . . . y y"}, 16, "", 1));
    puzzle_->landActiveAt(BallKind::Yellow, 9, 16, false);  // breaks the yellows and stomps to row 15
    stepFrames(12);
    // Normally the end of a stomp opens the input again. Here the same landing also clears the
    // stage, so when the movement finishes that step must notice the end and leave input closed.
    puzzle_->landActiveAt(BallKind::Red, 2, 15, false);  // stomps and clears
    ASSERT_EQ(puzzle_->play().ended(), StagePlay::End::Cleared);
    stepFrames(12);  // the stomp's movement is over
    EXPECT_FALSE(puzzle_->play().acceptsInput());
    EXPECT_FALSE(releaseFires());
}

TEST_F(PuzzleBoard, TheLostStageHidesTheSlingshotItHoldsNotAnotherTaggedLikeIt) {
    makePuzzle(stage({"g g y"}, dangerRow()));
    engine::Node* decoy = engine::Node::create();
    puzzle_->addChild(decoy, 0, 39);  // a child that shares the slingshot's tag number, ahead of it
    // 180 frames for the countdown and 70 more for the loss to play far enough to hide the
    // slingshot.
    stepFrames(3 * 60 + 30 + 40);
    ASSERT_EQ(puzzle_->play().ended(), StagePlay::End::Lost);
    EXPECT_FALSE(puzzle_->getSlingshot()->isVisible());
    EXPECT_TRUE(decoy->isVisible());
}

TEST_F(PuzzleBoard, AMissingStageFileOffersTheWayBack) {
    // No hard stage 5 is written, so loading fails. The board must still build its rope and eggs,
    // log the file once, and go on to a lost ending; otherwise the player would be left on an
    // empty stage with no way out.
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Hard);
    GameManager::getInstance()->setCurrentLevel(5);
    log_.clear();
    PuzzleGameScene* game = runPuzzleScene();
    EXPECT_FALSE(puzzle_->isStageLoaded());
    EXPECT_EQ(logLines("hard_stage_05.tmx").size(), 1u);
    EXPECT_NE(puzzle_->getRope(), nullptr) << "the board still stands";
    EXPECT_NE(puzzle_->getActiveBall(), nullptr);
    stepFrames(3 * 60);
    auto* ending = dynamic_cast<EndingLayer*>(game->getEndingLayer());
    ASSERT_NE(ending, nullptr);
    EXPECT_FALSE(ending->isStageCleared());
    EXPECT_FALSE(releaseFires());
}

// A clear's results add the bonus and carry it into the next stage; a lost stage is retried as it was.
TEST_F(PuzzleBoard, NextRoundCarriesTheScoreAndRetryReplaysTheStage) {
    GameManager* game = GameManager::getInstance();
    game->setCurrentDifficulty(EndlessMode::Easy);
    game->setCurrentScore(40);
    writeStage(EndlessMode::Easy, 1, stage({"r r . . . . . . y y"}));
    writeStage(EndlessMode::Easy, 2, stage({"g g y"}, dangerRow()));
    PuzzleGameScene* first = runPuzzleScene();
    stepFrames(kIntroFrames);
    EXPECT_EQ(first->getScore(), 40) << "the carried score is counted up on the HUD";
    puzzle_->landActiveAt(BallKind::Yellow, 7, 16, false);
    puzzle_->landActiveAt(BallKind::Red, 2, 16, false);
    ASSERT_EQ(puzzle_->play().ended(), StagePlay::End::Cleared);
    stepFrames(60 * 4 + 90);
    auto* ending = dynamic_cast<EndingLayer*>(first->getEndingLayer());
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->isStageCleared());
    // The carried 40 and the 20 points of the two broken groups make 60 on the HUD. The 500 bonus
    // goes only into the manager's score, 60 + 500 = 560, which the next stage then starts from.
    EXPECT_EQ(first->getScore(), 60);
    EXPECT_EQ(game->getCurrentScore(), 560);
    ending->nextTouched(nullptr);
    stepFrames(120);
    auto* second = dynamic_cast<PuzzleGameScene*>(director()->getRunningScene());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(game->getCurrentLevel(), 2);
    PuzzleGameLayer* board = second->getPuzzleGameLayer();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getStageFile(), "easy_stage_02.tmx");
    EXPECT_EQ(second->getScore(), 560);

    // Stage 2 sits on the danger line: it is lost, and its retry plays stage 2 again.
    stepFrames(60 * 3 + 60 * 3);
    ASSERT_EQ(board->play().ended(), StagePlay::End::Lost);
    auto* lost = dynamic_cast<EndingLayer*>(second->getEndingLayer());
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->isStageCleared());
    lost->retryTouched(nullptr);
    stepFrames(90);
    auto* third = dynamic_cast<PuzzleGameScene*>(director()->getRunningScene());
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third, second);
    // Only the next button raises the level; a retry keeps it, so the new scene loads stage 2
    // again.
    EXPECT_EQ(game->getCurrentLevel(), 2);
    EXPECT_EQ(third->getPuzzleGameLayer()->getStageFile(), "easy_stage_02.tmx");
}

// What the desktop program's end-game asks: the stage ends at once its own way, with the points given.
TEST_F(PuzzleBoard, EndingNowRunsTheStagesOwnEndingOnce) {
    for (bool cleared : {true, false}) {
        SCOPED_TRACE(cleared ? "cleared" : "lost");
        GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
        writeStage(EndlessMode::Easy, 1, stage({"r r g"}));
        PuzzleGameScene* game = runPuzzleScene();
        stepFrames(30);  // in the intro
        clearAudio();
        ASSERT_TRUE(puzzle_->endNow(cleared, 1200));
        // The second call asks for the opposite outcome with other points. It must return false
        // and change nothing, which the outcome, the 1200 points and the single ending below
        // confirm.
        EXPECT_FALSE(puzzle_->endNow(!cleared, 50)) << "once";
        EXPECT_EQ(puzzle_->play().ended(), cleared ? StagePlay::End::Cleared : StagePlay::End::Lost);
        stepFrames(60 * 6);
        // Its own ending: the clear's fanfare, or the foot stamping the wall.
        EXPECT_EQ(countEffect(cleared ? "SE_StageClear.mp3" : "SE_Footfall.mp3"), 1);
        auto* ending = dynamic_cast<EndingLayer*>(game->getEndingLayer());
        ASSERT_NE(ending, nullptr);
        EXPECT_EQ(ending->isStageCleared(), cleared);
        EXPECT_EQ(game->getScore(), 1200);
        EXPECT_EQ(endingLayers(game), 1);
    }
}

// Once the stage is decided its banner plays for seconds before the results: the pause button and the
// pause keys no longer open the pause overlay (whose restart would replay the stage already won).
TEST_F(PuzzleBoard, ADecidedStageIsNotPausedByItsButtonNorItsKeys) {
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    writeStage(EndlessMode::Easy, 1, stage({"r r g"}));
    PuzzleGameScene* game = runPuzzleScene();
    stepFrames(150);  // past the intro
    const engine::Vec2 pauseButton = game->getChildByTag(16)->getPosition();
    auto pauseOverlay = [game] { return game->getChildByTag(22); };
    // A press and its release are queued together and delivered by the one frame stepped after
    // them.
    auto pressKey = [this](engine::KeyCode key) {
        director()->queueKey(key, true);
        director()->queueKey(key, false);
        stepFrames(1);
    };

    // Opening and closing the overlay during play proves that the button's position and the key
    // really work. Without this, finding no overlay after the clear would prove nothing.
    tap(pauseButton);
    ASSERT_NE(pauseOverlay(), nullptr) << "in play the button pauses";
    pressKey(engine::KeyCode::P);
    stepFrames(30);
    ASSERT_EQ(pauseOverlay(), nullptr);

    ASSERT_TRUE(puzzle_->endNow(true, 1200));
    stepFrames(60);  // the cleared banner
    clearAudio();
    tap(pauseButton);
    EXPECT_EQ(pauseOverlay(), nullptr) << "the button";
    EXPECT_EQ(countEffect("SE_Button_1.mp3"), 0) << "a tap that does nothing makes no sound";
    for (engine::KeyCode key : {engine::KeyCode::P, engine::KeyCode::Escape}) {
        pressKey(key);
        EXPECT_EQ(pauseOverlay(), nullptr) << "a key";
    }
    stepFrames(60 * 5);
    EXPECT_NE(game->getEndingLayer(), nullptr) << "the banner went on to the results";
}

TEST_F(PuzzleBoard, ThePuzzleBoardIsBuiltAndItsSceneHoldsIt) {
    EXPECT_TRUE(GameBoards::isBuilt(GameMode::Puzzle));
    writeStage(EndlessMode::Easy, 1, stage({"r r"}));
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    PuzzleGameScene* game = PuzzleGameScene::createSceneWithoutTitle();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->getPuzzleGameLayer(), nullptr);
    // The scene puts a child with this tag in place when it has no board to show, so its absence
    // and the layer above together mean the real board was made.
    EXPECT_EQ(game->getChildByTag(BoardScene::kMissingBoardTag), nullptr);
}

}  // namespace
