// The fossil board: the stage loaded with its fragment on the anchor, Mama's clock and stomp on strategic,
// the creep on panic, the anchor's fall that clears the stage with its bonus, and the lost stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "state/GameManager.h"
#include "state/RKMachine.h"
#include "board/BallSprite.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "modes/FossilGameScene.h"
#include "modes/FossilSprite.h"
#include "modes/support/FossilFixture.h"
#include "screens/EndingLayer.h"
#include "screens/FossilCollections.h"
#include "screens/LabelBMFontAnimated.h"

namespace {

class FossilBoardTest : public FossilFixture {
protected:
    // A full top row (row 16) with the anchor hanging under columns 4 and 5, and a short chain at the left.
    static StageSketch hangingAnchor(std::string balls = "1") {
        return fossilStage({"r r r r r r r r r r",
                            " r . . . @ . . . .",
                            "r . . . . . . . . ."},
                           std::move(balls));
    }
    // Every egg below the extra rows, by kind.
    std::vector<BallColor> wallKinds() const {
        std::vector<BallColor> kinds;
        for (const BoardEgg* egg : fossil_->core().list().eggs()) {
            if (egg->row() <= 16) kinds.push_back(egg->getBallColor());
        }
        return kinds;
    }
    int footfalls() const { return countEffect("SE_Footfall.mp3"); }
    // The first release: the clock and the creep start with it.
    void firstShot() {
        // A kind the wall does not hold: the shot breaks nothing.
        fossil_->getActiveBall()->setNewType(BallKind::Green);
        shoot({330.f, 600.f});
        clearAudio();
    }
    // The clock's time since the first shot, in frames.
    int clockFrames() const {
        return static_cast<int>(std::lround((fossil_->clock().period() - fossil_->clock().left()) * 60.0));
    }
    // Steps until `done`; the clock's frames then (or −1 after 3000 frames).
    template <class Done>
    int framesUntil(Done done) {
        for (int i = 0; i < 3000; ++i) {
            stepFrames(1);
            if (done()) return clockFrames() == 0 ? static_cast<int>(std::lround(fossil_->clock().period() * 60.0)) : clockFrames();
        }
        return -1;
    }
    static constexpr int framesFor(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }
};

TEST_F(FossilBoardTest, TheStoredStageNamesTheFileAndItsEggsAreDealtFromItsKinds) {
    makeFossil(hangingAnchor("2,3"), EndlessMode::Easy, 3);
    EXPECT_EQ(fossil_->getStageFile(), "Fossil/Fosil_stage_03.tmx");
    EXPECT_TRUE(fossil_->isStageLoaded());
    EXPECT_EQ(fossil_->getStageKinds(), (std::vector<BallColor>{2, 3}));
    int fossils = 0;
    for (BallColor kind : wallKinds()) {
        if (kind == BallKind::Fossil) {
            ++fossils;
            continue;
        }
        // Whatever its picture (all red here), a plain egg takes a kind of the list.
        EXPECT_TRUE(kind == 2 || kind == 3) << kind;
    }
    EXPECT_EQ(fossils, 1);
    BallSprite* anchor = fossil_->getAnchor();
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(anchor->getIsTarget());
    EXPECT_EQ(anchor->getBallColor(), BallKind::Fossil);
    // The first eggs come from the list too.
    EXPECT_TRUE(fossil_->getNextBall()->getBallColor() == 2 || fossil_->getNextBall()->getBallColor() == 3);
}

TEST_F(FossilBoardTest, AStageWithoutKindsDealsRed) {
    makeFossil(hangingAnchor(""));
    for (BallColor kind : wallKinds()) EXPECT_TRUE(kind == BallKind::Red || kind == BallKind::Fossil) << kind;
    EXPECT_EQ(fossil_->getActiveBall()->getBallColor(), BallKind::Red);
}

TEST_F(FossilBoardTest, TheFragmentIsFastenedToTheAnchorAndFollowsIt) {
    makeFossil(hangingAnchor(), EndlessMode::Easy, 1, false);
    FossilSprite* fragment = fossil_->getFragment();
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fossil_->getChildByTag(40), fragment);
    EXPECT_EQ(fragment->getLocalZOrder(), 40);
    EXPECT_FLOAT_EQ(fragment->getScale(), 2.2f);
    EXPECT_EQ(fragment->getSpriteFrameName(), "fossil_01_1.png");
    ASSERT_NE(fragment->getGlow(), nullptr);
    EXPECT_EQ(fragment->getGlow()->getSpriteFrameName(), "fossil_01_1_blur.png");
    EXPECT_EQ(fragment->getTarget(), fossil_->getAnchor());
    // It slides in with the wall and keeps its offset from the egg.
    const engine::Vec2 offset = fragment->getOffset();
    for (int frames : {1, 60, 120}) {
        stepFrames(frames);
        EXPECT_NEAR(fragment->getPositionY() - fossil_->getAnchor()->getPositionY(), offset.y, 1e-3f);
        EXPECT_NEAR(fragment->getPositionX() - fossil_->getAnchor()->getPositionX(), offset.x, 1e-3f);
    }
}

TEST_F(FossilBoardTest, EighteenRowsOfTenStandAboveTheWall) {
    makeFossil(hangingAnchor());
    const int top = fossil_->getTopRow();
    const engine::Size cell = fossil_->getCellSize();
    std::map<int, int> perRow;
    for (const BoardEgg* egg : fossil_->core().list().eggs()) {
        if (egg->row() > 16) ++perRow[egg->row()];
    }
    ASSERT_EQ(perRow.size(), 18u);
    for (const auto& [row, count] : perRow) EXPECT_EQ(count, 10) << row;
    EXPECT_EQ(perRow.begin()->first, 17);
    // The top row is the wall's, counted from its upper edge without half a cell.
    EXPECT_EQ(top, static_cast<int>(std::lround((16 * cell.height + 0.5f * 32 * 1.15f) / cell.height)));
    // The frame stands on the highest of them.
    EXPECT_NEAR(fossil_->getTopFrame()->getPositionY(), fossil_->getTopEdge(), 1e-3f);
    EXPECT_NEAR(fossil_->getTopEdge(), 16 * cell.height + 0.5f * 32 * 1.15f + 18 * cell.height, 1e-2f);
}

TEST_F(FossilBoardTest, FurnitureStandsTenHigherThanOnThePuzzleBoard) {
    makeFossil(hangingAnchor());
    EXPECT_EQ(fossil_->getSlingshot()->getLocalZOrder(), 49);
    EXPECT_EQ(fossil_->getRope()->getLocalZOrder(), 41);
    EXPECT_EQ(fossil_->dinosaur()->getLocalZOrder(), 46);
    EXPECT_EQ(fossil_->getNextBall()->getLocalZOrder(), 45);
    EXPECT_EQ(fossil_->getActiveBall()->getLocalZOrder(), 50);
    EXPECT_EQ(fossil_->getTopFrame()->getLocalZOrder(), 42);
    EXPECT_EQ(fossil_->getMoodMeter()->getLocalZOrder(), 56);
    EXPECT_FLOAT_EQ(fossil_->getMoodMeter()->getPercentage(), 100.f);
}

// --- Mama's clock ----------------------------------------------------------------------------------------

TEST_F(FossilBoardTest, StrategicWarnsAtThirtyThreeSecondsAndStompsAtForty) {
    makeFossil(hangingAnchor());
    // Nothing runs before the first shot.
    stepFrames(3000);
    EXPECT_EQ(footfalls(), 0);
    EXPECT_EQ(countEffect("SE_TimesRunningOut.mp3"), 0);
    firstShot();
    const int top = fossil_->getTopRow();
    const float anchorY = fossil_->getAnchor()->getPositionY();
    // The shot's own frames count: the clock started with the release.
    const int warnedAt = framesUntil([&] { return countEffect("SE_TimesRunningOut.mp3") > 0; });
    EXPECT_EQ(warnedAt, 2000);
    ASSERT_NE(fossil_->getBalloon(), nullptr);
    EXPECT_EQ(fossil_->getBalloon()->getLocalZOrder(), 45);
    stepFrames(framesFor(1.5) + 1);
    EXPECT_EQ(fossil_->getBalloon(), nullptr);
    const int stompedAt = framesUntil([&] { return footfalls() > 0; });
    EXPECT_EQ(stompedAt, 2400);
    EXPECT_FLOAT_EQ(fossil_->getMoodMeter()->getPercentage(), 100.f);
    EXPECT_EQ(fossil_->getTopRow(), top - 1);
    // One row down in 0.1 s.
    stepFrames(7);
    EXPECT_NEAR(fossil_->getAnchor()->getPositionY(), anchorY - fossil_->getCellSize().height, 0.05f);
}

TEST_F(FossilBoardTest, PanicWarnsAndRefillsEveryTwentySecondsButNeverSteps) {
    makeFossil(hangingAnchor(), EndlessMode::Normal, 14);
    firstShot();
    const int top = fossil_->getTopRow();
    EXPECT_EQ(framesUntil([&] { return countEffect("SE_TimesRunningOut.mp3") == 1; }), 1000);
    // The refill at 20 s, with no stomp; the next warning 20 s after the first.
    EXPECT_EQ(framesUntil([&] { return countEffect("SE_TimesRunningOut.mp3") == 2; }), 1000);
    EXPECT_EQ(footfalls(), 0);
    EXPECT_EQ(fossil_->getTopRow(), top);
}

TEST_F(FossilBoardTest, PanicCreepsAtTheSpeedOfTheStageBand) {
    const std::pair<int, float> bands[] = {{14, 2.5f}, {15, 3.5f}, {30, 3.f}};
    for (const auto& [stage, speed] : bands) {
        SCOPED_TRACE(stage);
        makeFossil(hangingAnchor(), EndlessMode::Normal, stage);
        // Still before the first shot.
        const float before = fossil_->getAnchor()->getPositionY();
        stepFrames(60);
        EXPECT_FLOAT_EQ(fossil_->getAnchor()->getPositionY(), before);
        firstShot();
        const float y = fossil_->getAnchor()->getPositionY();
        const float frameY = fossil_->getTopFrame()->getPositionY();
        stepFrames(120);
        EXPECT_NEAR(y - fossil_->getAnchor()->getPositionY(), 2.f * speed, 0.01f);
        // The fragment creeps with its egg; the frame stays.
        EXPECT_NEAR(fossil_->getFragment()->getPositionY() - fossil_->getAnchor()->getPositionY(),
                    fossil_->getFragment()->getOffset().y, 1e-3f);
        EXPECT_FLOAT_EQ(fossil_->getTopFrame()->getPositionY(), frameY);
        fossil_->removeFromParent();
    }
}

TEST_F(FossilBoardTest, PanicCreepHaltsWhileTheDangerCountdownRuns) {
    // The lowest egg rests just above the rope: the creep brings it down onto it.
    makeFossil(hangingAnchor(), EndlessMode::Normal, 15);
    firstShot();
    const float ropeTop = fossil_->getRope()->getBoundingBox().getMaxY();
    BallSprite* lowest = nullptr;
    for (BoardEgg* egg : fossil_->core().list().eggs()) {
        auto* sprite = static_cast<BallSprite*>(egg);
        if (lowest == nullptr || sprite->getPositionY() < lowest->getPositionY()) lowest = sprite;
    }
    ASSERT_NE(lowest, nullptr);
    // Put the wall 1 point above the line.
    const float lift = lowest->getBoundingBox().getMinY() - ropeTop - 1.f;
    for (BoardEgg* egg : fossil_->core().list().eggs()) egg->setEggPosition(egg->eggPosition() - engine::Vec2(0, lift));
    const int framesToTouch = framesUntil([&] { return fossil_->danger().pending(); });
    ASSERT_GT(framesToTouch, 0);
    EXPECT_EQ(countEffect("SE_Warning.mp3"), 1);
    const float halted = fossil_->getAnchor()->getPositionY();
    stepFrames(120);
    EXPECT_FLOAT_EQ(fossil_->getAnchor()->getPositionY(), halted);
    EXPECT_FALSE(fossil_->creep().isCreeping());
}

TEST_F(FossilBoardTest, AShotInFlightWaitsForTheStompAndFliesOn) {
    makeFossil(hangingAnchor());
    firstShot();
    BallSprite* shot = fossil_->launchFrom({187.f, 150.f}, {0.f, 1.f});
    stepFrames(2);
    const float flying = shot->getPositionY();
    fossil_->checkFallStep(0.f);
    EXPECT_FALSE(shot->getIsShooting());
    // The stomp's 0.1 s: the frame arrives in the sixth frame and the shot goes on in that same frame.
    for (int i = 0; i < 5; ++i) {
        stepFrames(1);
        EXPECT_FLOAT_EQ(shot->getPositionY(), flying) << i;
    }
    stepFrames(1);
    EXPECT_TRUE(shot->getIsShooting());
    EXPECT_GT(shot->getPositionY(), flying);
}

// --- The anchor comes free ------------------------------------------------------------------------------

class AnchorTest : public FossilBoardTest {
protected:
    // The anchor's wall is blue (as are the rows above); the left chain under row 16 is yellow.
    TestFossilLayer* paintedWall(EndlessMode difficulty = EndlessMode::Easy, int stage = 1) {
        makeFossil(hangingAnchor("2"), difficulty, stage);
        fossil_->at(0, 15)->setNewType(BallKind::Yellow);
        fossil_->at(0, 14)->setNewType(BallKind::Yellow);
        fossil_->checkListCanRandom();
        return fossil_;
    }
    void breakTheChain() { fossil_->landActiveAt(BallKind::Yellow, 0, 13, true); }
    void cutTheAnchorLoose() { fossil_->landActiveAt(BallKind::Blue, 3, 15, true); }
    // Until the anchor has fallen and the clear has begun.
    void waitForTheFall() { stepFrames(framesFor(2.0)); }
};

TEST_F(AnchorTest, ClearingAllButTheAnchorsGroupDoesNotClearTheStage) {
    paintedWall();
    breakTheChain();
    EXPECT_EQ(fossil_->at(0, 15), nullptr);
    stepFrames(framesFor(5.0));
    EXPECT_FALSE(fossil_->play().isOver());
    EXPECT_FALSE(fossil_->anchorRelease().isReleased());
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 1);
}

TEST_F(AnchorTest, CuttingTheAnchorLooseClearsTheStageAfterItsFall) {
    paintedWall();
    BallSprite* anchor = fossil_->getAnchor();
    FossilSprite* fragment = fossil_->getFragment();
    cutTheAnchorLoose();
    EXPECT_EQ(fossil_->anchorRelease().how(), AnchorRelease::How::Fell);
    EXPECT_TRUE(fossil_->play().isOver());
    EXPECT_FALSE(fossil_->acceptsTouches());
    // The long fall: the fragment goes down with the egg, to half a screen below the bottom.
    const float y = anchor->getPositionY();
    const float seconds = 1.25f * y * 1.05f / 499.f;
    stepFrames(framesFor(seconds / 2));
    EXPECT_LT(anchor->getPositionY(), y);
    EXPECT_NEAR(fragment->getPositionY() - anchor->getPositionY(), fragment->getOffset().y, 1e-3f);
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 1);
    stepFrames(framesFor(seconds / 2) + 2);
    EXPECT_NEAR(anchor->getPositionY(), -0.5f * 667.f, 0.01f);
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 2);
    EXPECT_EQ(fragment->getTarget(), nullptr);
    EXPECT_EQ(countEffect("SE_Chime.mp3"), 1);
    EXPECT_EQ(countEffect("SE_StageClear.mp3"), 1);
    ASSERT_NE(fossil_->getBanner(), nullptr);
    EXPECT_EQ(fossil_->getBanner()->getString(), "Fallen Fossil Bonus");
}

TEST_F(AnchorTest, TheBonusFollowsTheStageAndTheBannerShowsIt) {
    const std::pair<int, int> cases[] = {{1, 500}, {2, 1000}, {3, 2000}, {4, 500}};
    for (const auto& [stage, bonus] : cases) {
        SCOPED_TRACE(stage);
        paintedWall(EndlessMode::Easy, stage);
        const int before = fossil_->scoreCounter().target();
        cutTheAnchorLoose();
        const int won = fossil_->scoreCounter().target() - before;
        waitForTheFall();
        // Every point of the landing and the bonus on the counter at once.
        EXPECT_EQ(fossil_->scoreCounter().target(), before + won + bonus);
        ASSERT_NE(fossil_->getBonusLabel(), nullptr);
        EXPECT_EQ(fossil_->getBonusLabel()->getString(), "+" + std::to_string(bonus));
        EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), stage + 1);
        fossil_->removeFromParent();
    }
}

TEST_F(AnchorTest, TheLastStageStoresFortySixAndFortySixStays) {
    for (int stage : {45, 46}) {
        SCOPED_TRACE(stage);
        paintedWall(EndlessMode::Normal, stage);
        cutTheAnchorLoose();
        waitForTheFall();
        EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Normal), 46);
        // The other difficulty is untouched.
        EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 1);
        fossil_->removeFromParent();
    }
}

TEST_F(AnchorTest, TheBestScoreIsTheWholeScoreShown) {
    GameManager::getInstance()->setBestScoreForMode(GameMode::Fossil, EndlessMode::Easy, 100);
    FossilGameScene* scene = runFossilScene(hangingAnchor("2"));
    stepFrames(kIntroFrames);
    fossil_->at(0, 15)->setNewType(BallKind::Yellow);
    fossil_->at(0, 14)->setNewType(BallKind::Yellow);
    cutTheAnchorLoose();
    // The counter has not caught up when the anchor lands.
    waitForTheFall();
    const int shown = scene->getScore();
    EXPECT_EQ(shown, fossil_->scoreCounter().target());
    EXPECT_GT(shown, 500);
    EXPECT_EQ(GameManager::getInstance()->getBestScoreForMode(GameMode::Fossil, EndlessMode::Easy), shown);
}

TEST_F(AnchorTest, TheDangerCountdownCannotEndAStageWhoseAnchorIsFalling) {
    paintedWall();
    // The countdown is about to run out when the anchor comes free.
    BallSprite* low = fossil_->at(0, 14);
    const float ropeTop = fossil_->getRope()->getBoundingBox().getMaxY();
    low->setPositionY(ropeTop);
    stepFrames(framesFor(2.9));
    ASSERT_TRUE(fossil_->danger().pending());
    cutTheAnchorLoose();
    EXPECT_FALSE(fossil_->danger().pending());
    stepFrames(framesFor(1.0));
    EXPECT_EQ(fossil_->play().ended(), StagePlay::End::Cleared);
    EXPECT_EQ(countEffect("SE_Explode.mp3"), 0);
    waitForTheFall();
    EXPECT_EQ(countEffect("SE_StageClear.mp3"), 1);
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 2);
}

TEST_F(AnchorTest, TouchesStayOffThroughPauseAndResumeOnceTheAnchorFalls) {
    FossilGameScene* scene = runFossilScene(hangingAnchor("2"));
    stepFrames(kIntroFrames);
    fossil_->at(0, 15)->setNewType(BallKind::Yellow);
    cutTheAnchorLoose();
    scene->pauseGame();
    stepFrames(10);
    scene->resumeGame();
    stepFrames(1);
    EXPECT_FALSE(fossil_->acceptsTouches());
    BallSprite* loaded = fossil_->getActiveBall();
    touch(engine::TouchPhase::Began, {187.f, 500.f});
    touch(engine::TouchPhase::Ended, {187.f, 500.f});
    EXPECT_FALSE(loaded != nullptr && loaded->getIsShooting());
}

TEST_F(AnchorTest, AnAnchorBlastedAwayIsFreedOnceAndItsFragmentFalls) {
    paintedWall();
    FossilSprite* fragment = fossil_->getFragment();
    // Dynamite lands beside the anchor: the blast takes the egg itself off the board.
    fossil_->landActiveAt(BallKind::Dynamite, 5, 14, false);
    EXPECT_EQ(fossil_->anchorRelease().how(), AnchorRelease::How::Removed);
    EXPECT_EQ(fragment->getTarget(), nullptr);
    const float y = fragment->getPositionY();
    waitForTheFall();
    EXPECT_LT(fragment->getPositionY(), y);
    EXPECT_EQ(countEffect("SE_StageClear.mp3"), 1);
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 2);
    stepFrames(framesFor(5.0));
    EXPECT_EQ(countEffect("SE_StageClear.mp3"), 1);
}

TEST_F(AnchorTest, StonesBreakLikeAnyKind) {
    makeFossil(hangingAnchor("2"));
    fossil_->at(0, 15)->setNewType(BallKind::Stone);
    fossil_->at(0, 14)->setNewType(BallKind::Stone);
    fossil_->landActiveAt(BallKind::Stone, 0, 13, true);
    EXPECT_EQ(fossil_->at(0, 15), nullptr);
    EXPECT_EQ(fossil_->at(0, 14), nullptr);
}

// --- Lost and missing stages ------------------------------------------------------------------------------

TEST_F(FossilBoardTest, TheLostStageLetsTheFragmentGoAndShowsTheResults) {
    FossilGameScene* scene = runFossilScene(hangingAnchor("2"));
    stepFrames(kIntroFrames);
    FossilSprite* fragment = fossil_->getFragment();
    BallSprite* low = fossil_->at(0, 14);
    low->setPositionY(fossil_->getRope()->getBoundingBox().getMaxY());
    stepFrames(framesFor(3.0) + 2);
    EXPECT_EQ(fossil_->play().ended(), StagePlay::End::Lost);
    EXPECT_EQ(fragment->getTarget(), nullptr);
    EXPECT_NE(dynamic_cast<EndingLayer*>(scene->getChildByTag(20)), nullptr);
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 1);
    stepFrames(framesFor(1.0));
    EXPECT_EQ(fossil_->getSlingshot()->isVisible(), false);
}

TEST_F(FossilBoardTest, AMissingStageFileSaysSoOnceAndLeadsBack) {
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    GameManager::getInstance()->setCurrentFossilStage(7, EndlessMode::Easy);
    fossil_ = TestFossilLayer::create();
    FossilGameScene* scene = FossilGameScene::createWithBoard(fossil_);
    director()->replaceScene(scene);
    stepFrames(2);
    EXPECT_FALSE(fossil_->isStageLoaded());
    EXPECT_EQ(logLines("Fosil_stage_07.tmx").size(), 1u);
    EXPECT_NE(dynamic_cast<EndingLayer*>(scene->getChildByTag(20)), nullptr);
}

// A cleared stage opens the gallery's stage-clear view; on a short screen it shrinks as it does over the fossil
// title, so its row of buttons stays on the screen, and its buttons stand as large as there.
TEST_F(AnchorTest, AClearedStageOpensTheGallerySizedToTheScreen) {
    for (float height : {1334.f, 1000.f}) {
        SCOPED_TRACE(height);
        useScreen(750.f, height);
        FossilGameScene* scene = runFossilScene(hangingAnchor("2"), EndlessMode::Easy, 3);
        stepFrames(kIntroFrames);
        fossil_->at(0, 15)->setNewType(BallKind::Yellow);
        cutTheAnchorLoose();
        stepFrames(framesFor(2.0 + 4.0) + 2);
        auto* gallery = dynamic_cast<FossilCollections*>(scene->getChildByTag(20));
        ASSERT_NE(gallery, nullptr);
        EXPECT_NE(gallery->getLockedContinueButton(), nullptr);
        const float c = std::min(RKMachine::getDeviceScale(), 1.f);
        EXPECT_LT(c, height < 1334.f ? 0.8f : 1.01f);
        EXPECT_FLOAT_EQ(gallery->getScale(), c);
        engine::MenuItemSprite* close = gallery->getLockedCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_FLOAT_EQ(close->getScale() * gallery->getScale(), c * 1.1f);
    }
}

}  // namespace
