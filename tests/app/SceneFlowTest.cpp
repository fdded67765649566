/*
 * Checks how a requested scene change turns into a running screen, and how the application gets to
 * its first one. The first fixture calls SceneFlow directly and steps frames to measure the fades,
 * while the second goes through startGame and looks at what the launch sets up: resolution, search
 * paths, frame loop callbacks and scene factories. Both work on shared objects reached through
 * getInstance, such as the director and the game manager, so each fixture puts mode, difficulty
 * and level back afterwards. A change reads the current game state as well as its argument, so the
 * tests set that state before they ask for the change.
 */
#include <set>
#include <string>

#include "app/GameApp.h"
#include "app/GameTestSupport.h"
#include "app/NativeEntry.h"
#include "state/GameManager.h"
#include "state/SceneFlow.h"

namespace {

using gametest::GameTest;

class SceneFlowTest : public GameTest {
protected:
    // The frame size and the resolution come before the first scene, so that the scene is already
    // created in the 375 x 667 coordinate system. An empty scene is enough, because a change only
    // needs something to fade from.
    void SetUp() override {
        GameTest::SetUp();
        engine::Director::getInstance()->setFrameSize(750, 1334);
        GameApp::applyResolution(750, 1334);
        runFirstScene(engine::Scene::create());
    }
    void TearDown() override {
        game().setGameMode(GameMode::Endless);
        game().setCurrentDifficulty(EndlessMode::Easy);
        game().setCurrentLevel(1);
        GameTest::TearDown();
    }
    GameManager& game() { return *GameManager::getInstance(); }

    // Frames until the fade that a change started is over.
    int fadeFrames() {
        // The first frame lets the requested change begin and is not counted, so a change that
        // starts no fade gives 0. The limit of 200 frames ends the loop if a fade never finishes;
        // the longest fade expected here, 0.9 s, takes about 54.
        int n = 0;
        frames(1);
        while (engine::Director::getInstance()->isInTransition() && n < 200) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(SceneFlowTest, EveryChangeLeadsToItsScreenWithItsFade) {
    struct Case {
        SceneChange change;
        int argument;
        // Set before the change is made, because several changes pick their screen by the current
        // mode: DifficultyChosen with argument 1 leads to GameScene in Endless but to
        // PuzzleGameScene in Puzzle.
        GameMode modeBefore;
        const char* screen;
        float fade;
    };
    const Case cases[] = {
        {SceneChange::SplashLoaded, 0, GameMode::Endless, "SelectGameMode", 0.3f},
        {SceneChange::ModeChosen, 2, GameMode::Endless, "TitleLayer", 0.5f},
        {SceneChange::FossilChosen, 0, GameMode::Endless, "FossilTitle", 0.5f},
        {SceneChange::TitleBack, 0, GameMode::Puzzle, "SelectGameMode", 0.5f},
        {SceneChange::DifficultyChosen, 1, GameMode::Endless, "GameScene", 0.5f},
        {SceneChange::DifficultyChosen, 1, GameMode::Puzzle, "PuzzleGameScene", 0.5f},
        {SceneChange::DifficultyChosen, 1, GameMode::TimeTrial, "TimeTrialGameScene", 0.5f},
        {SceneChange::DifficultyChosen, 1, GameMode::Fossil, "FossilGameScene", 0.5f},
        {SceneChange::EndingNext, 0, GameMode::Puzzle, "PuzzleGameScene", 0.9f},
        {SceneChange::EndingNext, 0, GameMode::Fossil, "FossilGameScene", 0.9f},
        {SceneChange::EndingRetry, 0, GameMode::TimeTrial, "TimeTrialGameScene", 0.5f},
        {SceneChange::EndingBack, 0, GameMode::Fossil, "FossilTitle", 0.3f},
        {SceneChange::EndingBack, 0, GameMode::Endless, "TitleLayer", 0.3f},
        {SceneChange::PauseBackToTitle, 0, GameMode::Fossil, "FossilTitle", 0.3f},
        {SceneChange::PauseBackToTitle, 0, GameMode::Puzzle, "TitleLayer", 0.3f},
        {SceneChange::PauseRestart, 0, GameMode::Endless, "GameScene", 0.9f},
        {SceneChange::GalleryContinue, 0, GameMode::Fossil, "FossilGameScene", 0.5f},
        {SceneChange::GalleryBack, 0, GameMode::Fossil, "FossilTitle", 0.3f},
    };
    // The cases run one after another on the same director, so each change starts from the screen
    // the previous case left and not from the one its row names. The row's from text only labels
    // the trace.
    for (const Case& c : cases) {
        const SceneFlowRow* row = SceneFlow::find(c.change);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(std::string(row->from) + " -> " + c.screen);
        game().setGameMode(c.modeBefore);
        log_.clear();
        ASSERT_TRUE(SceneFlow::go(c.change, c.argument));
        const int fade = fadeFrames();
        ASSERT_NE(runningScene(), nullptr);
        EXPECT_EQ(runningScene()->getName(), c.screen);
        // Fades are compared in frames at 60 per second: 0.3 s is 18 frames, 0.5 s is 30 and 0.9 s
        // is 54. The margin of 1.5 allows for the uncounted first frame and for rounding.
        EXPECT_NEAR(fade, c.fade * 60.f, 1.5f);
    }
}

TEST_F(SceneFlowTest, EveryChangeHasOneRow) {
    std::set<SceneChange> changes;
    for (const SceneFlowRow& row : SceneFlow::rows()) {
        // The insertion reports false for a change that is already in the set, so a duplicate row
        // fails here under its own name. The size check below then catches a missing row; a new
        // change needs both a row and a higher count.
        EXPECT_TRUE(changes.insert(row.change).second) << row.from;
        EXPECT_GT(row.fadeSeconds, 0.f);
    }
    EXPECT_EQ(changes.size(), 12u);
}

TEST_F(SceneFlowTest, ChoicesAreWrittenIntoTheGameStateFirst) {
    // Hard differs from the Easy that choosing Fossil sets, so the checks can tell a difficulty
    // that was kept from one that was reset.
    game().setCurrentDifficulty(EndlessMode::Hard);
    ASSERT_TRUE(SceneFlow::chooseMode(GameMode::TimeTrial));
    EXPECT_EQ(game().getGameMode(), GameMode::TimeTrial);
    EXPECT_EQ(game().getCurrentDifficulty(), EndlessMode::Hard);  // the difficulty screen chooses it

    ASSERT_TRUE(SceneFlow::chooseMode(GameMode::Fossil));
    EXPECT_EQ(game().getGameMode(), GameMode::Fossil);
    EXPECT_EQ(game().getCurrentDifficulty(), EndlessMode::Easy);

    // No frame has run since the two mode choices above, so three changes are requested in a row.
    // Each must be accepted, and the last one decides the screen that is running once the fade is
    // over.
    game().setGameMode(GameMode::Puzzle);
    ASSERT_TRUE(SceneFlow::chooseDifficulty(EndlessMode::Normal));
    EXPECT_EQ(game().getCurrentDifficulty(), EndlessMode::Normal);
    fadeFrames();
    EXPECT_EQ(runningScene()->getName(), "PuzzleGameScene");
}

TEST_F(SceneFlowTest, NextStageRaisesTheLevelAndStaysInModesWithoutStages) {
    game().setGameMode(GameMode::Puzzle);
    game().setCurrentLevel(4);
    ASSERT_TRUE(SceneFlow::go(SceneChange::EndingNext));
    EXPECT_EQ(game().getCurrentLevel(), 5);

    // The fade to the next puzzle stage has to end first, so that the refused change is requested
    // from a settled screen.
    fadeFrames();
    engine::Scene* before = runningScene();
    game().setGameMode(GameMode::Endless);
    EXPECT_FALSE(SceneFlow::go(SceneChange::EndingNext));
    // Sixty frames outlast the 54 of the EndingNext fade, so a change that had started in spite of
    // the false result would show by now.
    frames(60);
    EXPECT_EQ(runningScene(), before);
    // The level goes from 5 to 6 although the change was refused: the state is written whether or
    // not the mode has a next screen to go to.
    EXPECT_EQ(game().getCurrentLevel(), 6);
}

TEST_F(SceneFlowTest, StartOptionsParseAndRefuseBadValues) {
    StartOptions start;
    std::string error;
    EXPECT_TRUE(start.parse("--start", "game", error));
    EXPECT_TRUE(start.parse("--mode", "3", error));
    EXPECT_TRUE(start.parse("--difficulty", "1", error));
    EXPECT_TRUE(start.parse("--level", "12", error));
    EXPECT_EQ(start.target, StartOptions::Target::Game);
    EXPECT_EQ(start.mode, GameMode::Fossil);
    EXPECT_EQ(start.difficulty, EndlessMode::Normal);
    EXPECT_EQ(start.level, 12);

    // Covers an unknown word, a mode above the highest value 3, trailing characters after a
    // number, a negative number, a level below 1 and an empty value. Only the first pair spells
    // out its type; the other braces take theirs from it.
    for (auto [option, value] : {std::pair{"--start", "menu"}, {"--mode", "4"}, {"--mode", "1x"}, {"--difficulty", "-1"},
                                 {"--level", "0"}, {"--level", ""}}) {
        SCOPED_TRACE(std::string(option) + " " + value);
        EXPECT_FALSE(start.parse(option, value, error));
        EXPECT_FALSE(error.empty());
    }
    // An unknown option also returns false, and only the empty error tells it from a bad value.
    // The error still holds the text of the last refused value here, so parse has to clear it.
    EXPECT_FALSE(start.parse("--headless", "", error));
    EXPECT_TRUE(error.empty());  // not one of ours
    // The refused levels "0" and "" must leave the 12 parsed earlier untouched.
    EXPECT_EQ(start.level, 12);
}

class GameAppTest : public GameTest {
protected:
    void TearDown() override {
        // Launching sets the search paths on the shared file utilities, so they are emptied here
        // for the tests that follow.
        engine::FileUtils::getInstance()->setSearchPaths({});
        GameManager::getInstance()->setGameMode(GameMode::Endless);
        GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
        GameManager::getInstance()->setCurrentLevel(1);
        GameTest::TearDown();
    }
};

TEST_F(GameAppTest, CoordinateSystemOnPortraitAndLandscapeFrames) {
    struct Case {
        float width, height;
        engine::Size design;
        engine::Size visible;
    };
    // The shorter design side is 375 and the longer 667, turned to match the frame. The width is
    // fitted exactly and the height follows: 1080 / 375 = 2.88 and 2340 / 2.88 = 812.5, while in
    // landscape 1536 * 667 / 2048 = 500.25.
    const Case cases[] = {
        {750, 1334, {375, 667}, {375, 667}},
        {1080, 2340, {375, 667}, {375, 812.5f}},
        {1334, 750, {667, 375}, {667, 375}},
        {2048, 1536, {667, 375}, {667, 500.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Director::getInstance()->setFrameSize(c.width, c.height);
        GameApp::applyResolution(c.width, c.height);
        engine::Director* director = engine::Director::getInstance();
        EXPECT_EQ(director->getDesignResolutionSize(), c.design);
        EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.f);
        EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 1e-2);
    }
}

TEST_F(GameAppTest, EntryPointLogsItsNameAndLaunchStartsTheSplash) {
    engine::Director::getInstance()->setFrameSize(1080, 2340);
    GameApp* app = startGame(StartOptions{});
    ASSERT_EQ(app, currentGameApp());
    EXPECT_EQ(log_.countExact("pellomar_app_init"), 1u);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    // The test never applies a resolution itself, so this height shows that the launch did it from
    // the frame size set above.
    EXPECT_NEAR(engine::Director::getInstance()->getVisibleSize().height, 812.5f, 1e-3);
    frames(1);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_STREQ(runningScene()->getClassName(), "SplashScene");

    const GLContextAttrs attrs = app->initGLContextAttrs();
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(GameAppTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    startGame(StartOptions{});
    engine::Director* director = engine::Director::getInstance();
    ASSERT_TRUE(director->onEnterBackground);
    director->onEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    director->onEnterForeground();
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(GameAppTest, TheLoopCallbacksReachTheApplicationThatReplacedTheFirst) {
    GameApp* first = startGame(StartOptions{});
    // A callback that had kept the address of the first application would now run on a destroyed
    // object, so the callbacks must look up the current one.
    pellomar_app_init(nullptr);  // the host starts the process over: the first application is destroyed
    ASSERT_NE(currentGameApp(), nullptr);
    ASSERT_NE(currentGameApp(), first);
    engine::Director* director = engine::Director::getInstance();
    director->onEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    director->onEnterForeground();
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(GameAppTest, TheFlowBuildsNothingUntilTheApplicationHandsItTheFactories) {
    // The factories are shared by all users of SceneFlow, so they are emptied explicitly, whatever
    // an earlier launch installed. Without them createScene gives null and go refuses the change.
    SceneFlow::setFactories(SceneFactories{});
    EXPECT_EQ(SceneFlow::createScene(SceneTarget::SelectGameMode), nullptr);
    EXPECT_FALSE(SceneFlow::go(SceneChange::TitleBack));

    StartOptions start;
    start.target = StartOptions::Target::Select;
    startGame(start);
    frames(1);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_EQ(runningScene()->getName(), "SelectGameMode");
    EXPECT_TRUE(SceneFlow::go(SceneChange::TitleBack));
}

TEST_F(GameAppTest, StartingFurtherInBuildsThatScreenWithTheChosenState) {
    struct Case {
        StartOptions::Target target;
        GameMode mode;
        const char* screen;
    };
    const Case cases[] = {
        {StartOptions::Target::Select, GameMode::Endless, "SelectGameMode"},
        {StartOptions::Target::Title, GameMode::Puzzle, "TitleLayer"},
        {StartOptions::Target::Title, GameMode::Fossil, "FossilTitle"},
        {StartOptions::Target::Game, GameMode::TimeTrial, "TimeTrialGameScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each case launches again, so the director is reset to keep the screen of the previous
        // case from being taken for the new one.
        engine::Director::reset();
        StartOptions start;
        start.target = c.target;
        start.mode = c.mode;
        start.difficulty = EndlessMode::Hard;
        start.level = 7;
        startGame(start);
        frames(1);
        ASSERT_NE(runningScene(), nullptr);
        EXPECT_EQ(runningScene()->getName(), c.screen);
        // The loop never clears the paths itself, so a count that stays at 5 over four launches
        // means that a launch replaces them instead of adding to them.
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().size(), 5u);
    }
    // These are the values of the last case, which the launch has to copy from the options into
    // the game manager.
    EXPECT_EQ(GameManager::getInstance()->getGameMode(), GameMode::TimeTrial);
    EXPECT_EQ(GameManager::getInstance()->getCurrentDifficulty(), EndlessMode::Hard);
    EXPECT_EQ(GameManager::getInstance()->getCurrentLevel(), 7);
}

}  // namespace
