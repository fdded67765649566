/*
 * Builds the endless, time trial, puzzle and fossil scenes and checks what they put on screen and
 * what they report when a round ends. Nodes are looked up by tag number, so those numbers are part
 * of what the tests pin down. A scene is either handed to the director and stepped for a few
 * frames, which enters it, or created and questioned directly without running. Mode, difficulty
 * and level sit in the shared GameManager, so tests that depend on them set them before creating
 * the scene. Round ends are triggered by calling onGameEnd, after which the overlay, the log and
 * the recorded host calls are compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "board/BallSprite.h"
#include "bridge/ServiceConfig.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/HostRegistry.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "modes/FossilGameLayer.h"
#include "modes/FossilGameScene.h"
#include "screens/FossilCollections.h"
#include "modes/GameLayer.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"
#include "modes/support/EndlessFixture.h"
#include "screens/EndingLayer.h"
#include "screens/PauseLayer.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

namespace {

// Adds to the endless fixture a way to put a running endless scene under the director and a way to
// read label text that copes with a wrong node.
class GameScenes : public EndlessFixture {
protected:
    // Frames have to pass after replaceScene before the scene can be treated as running. The tests
    // that pause it or end its game rely on that, so the stepping is done here and not left to
    // each caller.
    GameScene* runGameScene() {
        GameScene* game = GameScene::createSceneWithoutTitle();
        director()->replaceScene(game);
        stepFrames(2);
        return game;
    }
    static std::string text(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr ? label->getString() : "<none>";
    }
};

// The score starts at "0" and the caption carries the mode on its first line and the difficulty on
// its second. No results overlay exists until the game ends.
TEST_F(GameScenes, TheEndlessSceneFramesItsBoardWithTheHud) {
    // Set before the scene is built, since the caption checked below has to read "Normal".
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Normal);
    GameScene* game = runGameScene();
    ASSERT_NE(game->getGameLayer(), nullptr);
    EXPECT_EQ(game->getChildByTag(2), game->getGameLayer());
    auto* menu = game->getChildByTag(4);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildren().size(), 1u);
    // The house button: the same picture, greyed while pressed.
    auto* button = dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front());
    // ASSERT and not EXPECT, because the lines that follow dereference the pointer; the cast gives
    // null if the menu's child is another kind of item.
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getSelectedImage(), nullptr);
    EXPECT_EQ(button->getNormalImage()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button->getSelectedImage()->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(text(game->getChildByTag(5)), "0");
    EXPECT_EQ(text(game->getChildByTag(6)), "Endless\nNormal");
    EXPECT_TRUE(game->getGameLayer()->isScheduledUpdate());
    EXPECT_EQ(game->getEndingLayer(), nullptr);
}

// One row of the HUD table: how to make the scene, the tags to look under, and the layout values
// in which the scenes differ. Values common to the four scenes are written into the test body
// instead.
struct HudCase {
    const char* scene;
    std::function<BoardScene*()> make;
    int menuTag, scoreTag, captionTag;
    float scoreOffset;  // × the button's width
    const char* captionFont;
    float captionSpacing, captionXFactor, captionYOffset;
};

// Positions are relative to the button and to the caption's own width. With a button 100 wide, the
// menu sits at x 50 and the endless score ends at 50 + 18 = 68, the time trial one at 63. A
// caption 100 wide is centred 55 from the right edge, which leaves a gap of 5; the puzzle factor
// 0.575 leaves 7.5.
TEST_F(GameScenes, TheHudOfEachScene) {
    const HudCase cases[] = {
        {"endless", [] { return static_cast<BoardScene*>(GameScene::createSceneWithoutTitle()); }, 4, 5, 6, 0.18f,
         "iCiel Brush Up.ttf", -12.f, 0.55f, 0.f},
        {"time trial", [] { return static_cast<BoardScene*>(TimeTrialGameScene::createSceneWithoutTitle()); }, 4, 5,
         6, 0.13f, "PoetsenOne-Regular.ttf", -9.f, 0.55f, -6.f},
        {"puzzle", [] { return static_cast<BoardScene*>(PuzzleGameScene::createWithBoard(nullptr)); }, 16, 17, 5,
         0.18f, "iCiel Brush Up.ttf", -12.f, 0.575f, 0.f},
        {"fossil", [] { return static_cast<BoardScene*>(FossilGameScene::createWithBoard(nullptr)); }, 16, 17, 5,
         0.18f, "iCiel Brush Up.ttf", -9.f, 0.55f, 0.f},
    };
    const float W = director()->getVisibleSize().width;
    for (const HudCase& c : cases) {
        BoardScene* scene = c.make();
        ASSERT_NE(scene, nullptr) << c.scene;
        engine::Node* menu = scene->getChildByTag(c.menuTag);
        ASSERT_NE(menu, nullptr) << c.scene;
        ASSERT_EQ(menu->getChildren().size(), 1u) << c.scene;
        // The bounding box includes the item's scale, so the expected positions follow the size at
        // which the button is drawn, not the size of its picture.
        const engine::Size button = menu->getChildren().front()->getBoundingBox().size;
        EXPECT_FLOAT_EQ(menu->getPositionX(), 0.5f * button.width) << c.scene;
        // The button's centre is 0.55 of its height below the top, so its upper edge keeps a gap
        // of 0.05 of that height.
        EXPECT_FLOAT_EQ(menu->getPositionY(), RKMachine::getVisibleHeight() - 0.55f * button.height) << c.scene;
        // In these scenes the HUD nodes use the same number for tag and draw order, so changing a
        // tag also changes what is drawn over what.
        EXPECT_EQ(menu->getLocalZOrder(), c.menuTag) << c.scene;

        auto* score = dynamic_cast<engine::Label*>(scene->getChildByTag(c.scoreTag));
        ASSERT_NE(score, nullptr) << c.scene;
        EXPECT_EQ(score->getLocalZOrder(), c.scoreTag) << c.scene;
        EXPECT_EQ(score->getTTFConfig().fontFilePath, "Oingo.ttf") << c.scene;
        EXPECT_FLOAT_EQ(score->getTTFConfig().fontSize, 22.f) << c.scene;
        EXPECT_EQ(score->getOutlineSize(), 1) << c.scene;
        EXPECT_EQ(score->getOutlineColor(), engine::Color4B(47, 32, 0, 255)) << c.scene;
        // Anchored at the middle of its right edge, the number grows to the left as digits are
        // added while its end stays in place. The x checked below is therefore that right end.
        EXPECT_EQ(score->getAnchorPoint(), engine::Vec2(1.f, 0.5f)) << c.scene;
        EXPECT_EQ(score->getHorizontalAlignment(), engine::TextHAlignment::RIGHT) << c.scene;
        EXPECT_FLOAT_EQ(score->getPositionX(), menu->getPositionX() + c.scoreOffset * button.width) << c.scene;
        EXPECT_FLOAT_EQ(score->getPositionY(), menu->getPositionY()) << c.scene;

        auto* caption = dynamic_cast<engine::Label*>(scene->getChildByTag(c.captionTag));
        ASSERT_NE(caption, nullptr) << c.scene;
        EXPECT_EQ(caption->getLocalZOrder(), c.captionTag) << c.scene;
        EXPECT_EQ(caption->getTTFConfig().fontFilePath, c.captionFont) << c.scene;
        EXPECT_FLOAT_EQ(caption->getTTFConfig().fontSize, 23.f) << c.scene;
        EXPECT_EQ(caption->getOutlineSize(), 2) << c.scene;
        EXPECT_EQ(caption->getOutlineColor(), engine::Color4B(47, 32, 0, 255)) << c.scene;
        EXPECT_FLOAT_EQ(caption->getLineSpacing(), c.captionSpacing) << c.scene;
        EXPECT_EQ(caption->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << c.scene;
        EXPECT_EQ(caption->getHorizontalAlignment(), engine::TextHAlignment::CENTER) << c.scene;
        // The caption's centre depends on its measured width, so a small tolerance is allowed here
        // where the other positions are compared as floats directly.
        EXPECT_NEAR(caption->getPositionX(), W - c.captionXFactor * caption->getContentSize().width, 1e-3f)
            << c.scene;
        EXPECT_FLOAT_EQ(caption->getPositionY(), menu->getPositionY() + c.captionYOffset) << c.scene;
    }
}

// A long game's number is drawn narrower rather than past the screen's left edge; a short one at its size.
TEST_F(GameScenes, TheHudNumberStaysInsideThePauseButton) {
    const std::pair<const char*, std::function<BoardScene*()>> scenes[] = {
        {"endless", [] { return static_cast<BoardScene*>(GameScene::createSceneWithoutTitle()); }},
        {"puzzle", [] { return static_cast<BoardScene*>(PuzzleGameScene::createWithBoard(nullptr)); }},
    };
    for (const auto& [name, make] : scenes) {
        BoardScene* scene = make();
        ASSERT_NE(scene, nullptr) << name;
        // The menu tag is taken from the scene's own style because it differs: 4 in the endless
        // scene, 16 in the puzzle scene.
        const engine::Node* menu = scene->getChildByTag(scene->style().menuTag);
        const engine::Size button = menu->getChildren().front()->getBoundingBox().size;
        // The menu's x is the button's centre, so half the drawn width to the left is the edge
        // that the number must not cross.
        const float buttonLeft = menu->getPositionX() - 0.5f * button.width;
        engine::Label* score = scene->getScoreLabel();
        ASSERT_NE(score, nullptr) << name;
        const float anchorX = score->getPositionX();
        // A single digit fits, which gives the unshrunk scale of 1 to compare against later.
        scene->showScore(7);
        EXPECT_FLOAT_EQ(score->getScale(), 1.f) << name;
        // Six, seven and nine digits. The bounding box takes in the scale, so it shows the
        // narrowed width, and the right end has to stay at the anchor for each length.
        for (int shown : {123456, 1234567, 123456789}) {
            scene->showScore(shown);
            const engine::Rect box = score->getBoundingBox();
            EXPECT_GT(box.getMinX(), buttonLeft) << name << " " << shown;
            EXPECT_NEAR(box.getMaxX(), anchorX, 1e-3f) << name << " " << shown << ": it still ends where it did";
        }
        // The scale has to be worked out afresh for each number; one that was only ever reduced
        // would leave this 7 small after the nine digits.
        scene->showScore(7);
        EXPECT_FLOAT_EQ(score->getScale(), 1.f) << name << ": back to its size";
    }
}

// Values outside 0 to 2, such as 5 and -1, fall back to "Easy". Fossil mode has two names of its
// own, 0 giving "STRATEGIC" and both 1 and 2 giving "PANIC", while captionName in puzzle mode
// gives the ordinary name.
TEST_F(GameScenes, DifficultyNames) {
    const std::pair<int, const char*> cases[] = {{0, "Easy"}, {1, "Normal"}, {2, "Hard"}, {5, "Easy"}, {-1, "Easy"}};
    for (const auto& [difficulty, name] : cases) EXPECT_EQ(BoardScene::difficultyName(difficulty), name);
    EXPECT_EQ(FossilGameScene::captionName(GameMode::Fossil, 0), "STRATEGIC");
    EXPECT_EQ(FossilGameScene::captionName(GameMode::Fossil, 1), "PANIC");
    EXPECT_EQ(FossilGameScene::captionName(GameMode::Fossil, 2), "PANIC");
    EXPECT_EQ(FossilGameScene::captionName(GameMode::Puzzle, 2), "Hard");
}

// Seconds are cut off, not rounded, so 59.9 still shows "00:59". Minutes are not carried into
// hours: 3600 seconds shows "60:00".
TEST_F(GameScenes, TheTimeTrialClock) {
    const std::pair<float, const char*> cases[] = {{0.f, "00:00"}, {59.9f, "00:59"}, {61.f, "01:01"}, {3600.f, "60:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(TimeTrialGameScene::clockText(seconds), shown);
}

// The level has to match the difficulty's own last stage, 30, 20 or 12. Another difficulty's last
// stage gives null, as with 20 on easy and 30 on hard, so callers have to check before using the
// name.
TEST_F(GameScenes, PuzzleMilestonesOnTheLastStageOfEachDifficulty) {
    EXPECT_STREQ(PuzzleGameScene::milestoneEvent(0, 30), "Puzzle_Clear_Easy_Stage_30");
    EXPECT_STREQ(PuzzleGameScene::milestoneEvent(1, 20), "Puzzle_Clear_Normal_Stage_20");
    EXPECT_STREQ(PuzzleGameScene::milestoneEvent(2, 12), "Puzzle_Clear_Hard_Stage_12");
    EXPECT_EQ(PuzzleGameScene::milestoneEvent(0, 20), nullptr);
    EXPECT_EQ(PuzzleGameScene::milestoneEvent(2, 30), nullptr);
}

// The board, its active ball and the menu are paused one by one, but the overlay is not, or it
// could neither animate nor take the resume touch.
TEST_F(GameScenes, PausingFreezesTheBoardAndTheResumeEventThawsIt) {
    GameScene* game = runGameScene();
    GameLayer* board = game->getGameLayer();
    game->pauseGame();
    auto* overlay = dynamic_cast<PauseLayer*>(game->getChildByTag(10));
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isTitleVariant());
    EXPECT_TRUE(board->isPaused());
    EXPECT_TRUE(board->getActiveBall()->isPaused());
    EXPECT_TRUE(game->getChildByTag(4)->isPaused());
    EXPECT_FALSE(overlay->isPaused());
    stepFrames(20);
    EXPECT_NEAR(overlay->getScale(), 1.5f, 1e-3f);
    // The board and ball are running again as soon as this returns, with no frame stepped. The
    // overlay is still there at that point and goes away only when its shrinking ends.
    overlay->resumeTouched(nullptr);
    EXPECT_FALSE(board->isPaused());
    EXPECT_FALSE(board->getActiveBall()->isPaused());
    stepFrames(16);  // the overlay shrinks away in 0.25 s
    EXPECT_EQ(game->getChildByTag(10), nullptr);
}

// The final scale is 1.5 times the start, so 0.8 grows to 1.2 and the two taller screens both go
// from 1 to 1.5.
TEST_F(GameScenes, ThePauseOverlayGrowsByHalfFromTheDeviceScaleCappedAtOne) {
    // Frames of 750 points across: 1067 high is a device scale of 0.8, 1334 of 1, 1624 of about 1.22.
    const std::pair<float, float> cases[] = {{1067.f, 0.8f}, {1334.f, 1.f}, {1624.f, 1.f}};
    for (const auto& [height, start] : cases) {
        // Both sizes are set before the scene is made, so that it is laid out for this screen.
        // With the width fixed at 375, the visible height follows the frame's shape: 375 × 1067 /
        // 750 is about 533.5.
        director()->setFrameSize(750, height);
        director()->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);
        GameScene* game = runGameScene();
        game->pauseGame();
        auto* overlay = dynamic_cast<PauseLayer*>(game->getChildByTag(10));
        ASSERT_NE(overlay, nullptr) << height;
        // Read before any frame has passed since pauseGame, so these are the values the animation
        // starts from: small and fully transparent.
        EXPECT_NEAR(overlay->getScale(), start, 2e-3f) << height;
        EXPECT_EQ(overlay->getOpacity(), 0) << height;
        stepFrames(20);
        EXPECT_NEAR(overlay->getScale(), 1.5f * start, 3e-3f) << height;
        EXPECT_EQ(overlay->getOpacity(), 255) << height;
    }
}

// Ending the game must not wait for the running counter. The score jumps to its target of 190
// first, and that full value is what is shown and submitted.
TEST_F(GameScenes, TheEndSettlesTheScoreSubmitsItAndShowsTheResults) {
    GameScene* game = runGameScene();
    GameLayer* board = game->getGameLayer();
    board->addScore(190);
    stepFrames(4);  // the counter is under way, not there
    // Guards the test itself: had the counter already arrived, the checks below would not prove
    // that onGameEnd settles it.
    ASSERT_LT(game->getScore(), 190);
    board->onGameEnd();
    EXPECT_EQ(game->getScore(), 190);
    EXPECT_EQ(text(game->getChildByTag(5)), "190");
    auto* ending = dynamic_cast<EndingLayer*>(game->getEndingLayer());
    ASSERT_NE(ending, nullptr);
    EXPECT_FALSE(ending->isStageCleared());
    EXPECT_FLOAT_EQ(ending->getScale(), 1.5f);
    EXPECT_EQ(game->getChildByTag(9), ending);
    const auto submitted = logLines("submit score");
    ASSERT_EQ(submitted.size(), 1u);
    // The leading space keeps a longer number that merely ends in 190, such as 1190, from
    // matching.
    EXPECT_NE(submitted[0].find(" 190"), std::string::npos);
    EXPECT_EQ(hostCalls("submitLeaderBoard").size(), 1u);
}

// Answers the host's event call, so that the names a scene logs are recorded and can be read back
// in order.
class SceneEvents : public GameScenes {
protected:
    // The parent's SetUp runs first because the host registry used here comes from the parent
    // fixture. The signature stands for one string argument and no result.
    void SetUp() override {
        GameScenes::SetUp();
        host_->add(ServiceConfig::kHostActivityClass, "LogFireBaseEvent", "(Ljava/lang/String;)V",
                   [](const std::vector<engine::HostArg>&) { return engine::HostResult{}; });
    }
    // The scene's own events (the results overlay logs its own, "Ending_...").
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const engine::HostCall& call : host_->callsTo("LogFireBaseEvent")) {
            // Calling front() on an empty argument list would be undefined, so such calls are
            // passed over.
            if (call.args.empty()) continue;
            const std::string& name = std::get<std::string>(call.args.front());
            // rfind with position 0 matches at the very start only, so a name with "Ending_"
            // further in would be kept.
            if (name.rfind("Ending_", 0) != 0) out.push_back(name);
        }
        return out;
    }
    // The submitted value is the call's second argument. With no call yet, or one with fewer than
    // two arguments, the result is -1, which differs from the 340 and so fails the check plainly.
    int lastSubmitted() const {
        const auto calls = host_->callsTo("submitLeaderBoard");
        return calls.empty() || calls.back().args.size() < 2 ? -1 : std::get<int32_t>(calls.back().args[1]);
    }
};

// The events listed are those expected after the scene's entry event, in the order they are
// logged.
struct PuzzleEndCase {
    int difficulty, level;
    bool cleared;
    std::vector<std::string> events;
};

// Winning and losing stage 30 on easy expect the same two events, so the milestone depends on the
// stage and not on the outcome. Stage 30 on normal is not the last one and logs just the end.
TEST_F(SceneEvents, ThePuzzleSceneLogsItsEntryItsEndAndTheMilestonesWonOrLost) {
    const PuzzleEndCase cases[] = {
        {0, 30, true, {"PuzzleGameScene_GameEnd", "Puzzle_Clear_Easy_Stage_30"}},
        {0, 30, false, {"PuzzleGameScene_GameEnd", "Puzzle_Clear_Easy_Stage_30"}},
        {1, 20, false, {"PuzzleGameScene_GameEnd", "Puzzle_Clear_Normal_Stage_20"}},
        {2, 12, true, {"PuzzleGameScene_GameEnd", "Puzzle_Clear_Hard_Stage_12"}},
        {1, 30, true, {"PuzzleGameScene_GameEnd"}},
    };
    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Puzzle);
    for (const PuzzleEndCase& c : cases) {
        game->setCurrentDifficulty(static_cast<EndlessMode>(c.difficulty));
        game->setCurrentLevel(c.level);
        PuzzleGameScene* puzzle = PuzzleGameScene::createWithBoard(nullptr);
        // The recorded calls pile up across the cases, so each case looks only past this count.
        // With 3 events from the first case, the second has its entry at index 3 and its end
        // events from index 4.
        const size_t before = events().size();
        director()->replaceScene(puzzle);
        stepFrames(2);
        ASSERT_EQ(events().size(), before + 1) << c.level;
        EXPECT_EQ(events().back(), "PuzzleGameScene_Enter");
        puzzle->updateScore(340);
        puzzle->onGameEnd(c.cleared);
        const std::vector<std::string> all = events();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before) + 1, all.end()), c.events)
            << c.difficulty << " " << c.level;
        EXPECT_EQ(lastSubmitted(), 340);
        auto* ending = dynamic_cast<EndingLayer*>(puzzle->getChildByTag(20));
        ASSERT_NE(ending, nullptr);
        EXPECT_EQ(ending->isStageCleared(), c.cleared);
    }
}

// What goes to the leaderboard is the stage, not the 900 points. The lost round runs first and the
// cleared one second, and both are compared with the stage read before the loop.
TEST_F(SceneEvents, TheFossilSceneSubmitsTheStageAndLogsClearOrGameOver) {
    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Fossil);
    const int stage = game->GetCurrentFossilStage(game->getCurrentDifficulty());
    for (bool cleared : {false, true}) {
        FossilGameScene* fossil = FossilGameScene::createWithBoard(nullptr);
        const size_t before = events().size();
        director()->replaceScene(fossil);
        stepFrames(2);
        fossil->updateScore(900);
        fossil->onGameEnd(cleared);
        const std::vector<std::string> all = events();
        std::vector<std::string> expected = {"FossilGameScene_Enter", "FossilGameScene_GameEnd",
                                             cleared ? "Fossil_Clear" : "Fossil_GameOver"};
        // The gallery logs its own entry when it opens, so that event follows the clear. The slice
        // compared below starts at the scene's entry, without the extra step the puzzle test
        // takes.
        if (cleared) expected.push_back("FossilCollections_Enter");
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), expected) << cleared;
        EXPECT_EQ(lastSubmitted(), stage) << cleared;
        // A cleared stage shows the gallery in the results' place, a lost one the results.
        engine::Node* over = fossil->getChildByTag(20);
        EXPECT_EQ(dynamic_cast<FossilCollections*>(over) != nullptr, cleared);
        EXPECT_EQ(dynamic_cast<EndingLayer*>(over) != nullptr, !cleared);
    }
}

// These scenes are never given to the director; their methods are called straight after creation.
// The mode is set before each one is made.
TEST_F(GameScenes, TheOtherScenesStandWithoutTheirBoards) {
    GameManager::getInstance()->setGameMode(GameMode::Fossil);
    FossilGameScene* fossil = FossilGameScene::createSceneWithoutTitle();
    ASSERT_NE(fossil, nullptr);
    EXPECT_EQ(text(fossil->getChildByTag(5)), "STRATEGIC\nRound: 1");
    EXPECT_NE(fossil->getChildByTag(1), nullptr);  // its background
    EXPECT_NE(fossil->getChildByTag(16), nullptr);
    EXPECT_NE(fossil->getPuzzleGameLayer(), nullptr);
    EXPECT_EQ(fossil->getChildByTag(BoardScene::kMissingBoardTag), nullptr);
    fossil->onGameEnd(false);
    EXPECT_NE(dynamic_cast<EndingLayer*>(fossil->getChildByTag(20)), nullptr);

    GameManager::getInstance()->setGameMode(GameMode::TimeTrial);
    TimeTrialGameScene* trial = TimeTrialGameScene::createSceneWithoutTitle();
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(text(trial->getChildByTag(6)), "TimeTrial\nEasy");
    EXPECT_EQ(trial->getChildByTag(BoardScene::kMissingBoardTag), nullptr);  // it has its board
    // The time trial takes its score in seconds and shows it as a clock, so 61.5 reads "01:01".
    trial->updateScore(61.5f);
    EXPECT_EQ(text(trial->getChildByTag(5)), "01:01");
    // The rows left replace the mode and difficulty in the same caption label.
    trial->updateRowToGo(12);
    EXPECT_EQ(text(trial->getChildByTag(6)), "Rows\nTo Go\n12");
    // The time trial's end takes no outcome: it shows the results as a cleared stage, under tag 9,
    // where the fossil scene uses 20.
    trial->onGameEnd();
    auto* cleared = dynamic_cast<EndingLayer*>(trial->getChildByTag(9));
    ASSERT_NE(cleared, nullptr);
    EXPECT_TRUE(cleared->isStageCleared());

    GameManager::getInstance()->setGameMode(GameMode::Puzzle);
    PuzzleGameScene* puzzle = PuzzleGameScene::createSceneWithoutTitle();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(text(puzzle->getChildByTag(5)), "Easy\nRound: 1");
    puzzle->updateScore(42);
    EXPECT_EQ(text(puzzle->getChildByTag(17)), "42");
}

}  // namespace
