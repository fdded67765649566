// The difficulty screen in both forms: what it resets on entering, its headings, the difficulty buttons with
// their events and fades, the fossil gallery shortcut and the back button.

#include <gtest/gtest.h>

#include "state/GameManager.h"
#include <algorithm>

#include "engine/AudioEngine.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "screens/FossilCollections.h"
#include "screens/ScreenFixture.h"
#include "screens/ScreenKit.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"
#include "services/SoundManager.h"

namespace screentest {
namespace {

// Opens the difficulty screen in the form that fits a mode and reaches its buttons and heading
// through their tags.
class TitleLayerTest : public ScreenTest {
protected:
    // The mode is set before the screen is created, because the three normal modes share one
    // factory and the screen tells them apart by the game state. Fossil has a factory of its own.
    TitleLayer* open(GameMode mode) {
        GameManager::getInstance()->setGameMode(mode);
        TitleLayer* title = mode == GameMode::Fossil ? TitleLayer::createFossilTitle() : TitleLayer::create();
        start(title);
        return title;
    }
    engine::MenuItem* button(TitleLayer* title, const char* text) {
        return findButton(title->getChildByTag(TitleLayer::kDifficultyMenu), text);
    }
    // The cast is unchecked: the child at this tag has to exist and be a Label.
    static std::string modeHeading(TitleLayer* title) {
        return static_cast<engine::Label*>(title->getChildByTag(TitleLayer::kModeHeading))->getString();
    }
};

TEST_F(TitleLayerTest, ModeHeadingNamesTheModeBeingChosen) {
    const std::pair<GameMode, const char*> cases[] = {{GameMode::Endless, "ENDLESS PUZZLE"},
                                                      {GameMode::Puzzle, "STOMP PUZZLE"},
                                                      {GameMode::TimeTrial, "TIME TRIAL"},
                                                      {GameMode::Fossil, "FOSSIL CHALLENGE"}};
    for (const auto& [mode, heading] : cases) EXPECT_EQ(modeHeading(open(mode)), heading);
}

TEST_F(TitleLayerTest, EachFormOffersItsButtonsTopToBottomWithBackBelowTheLast) {
    struct Case {
        GameMode mode;
        std::vector<const char*> buttons;
    };
    // The normal form is the same for Endless, Puzzle and Time Trial, so one of them is enough
    // here.
    const Case cases[] = {{GameMode::Endless, {"EASY", "NORMAL", "HARD"}},
                          {GameMode::Fossil, {"STRATEGIC", "PANIC", "GALLERY"}}};
    for (const Case& c : cases) {
        TitleLayer* title = open(c.mode);
        const auto& items = title->getChildByTag(TitleLayer::kDifficultyMenu)->getChildren();
        ASSERT_EQ(items.size(), c.buttons.size());
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(findButton(items[i], c.buttons[i]), items[i]);
        // The back button and the difficulty buttons sit in different menus, so their boxes are
        // compared in world coordinates.
        const engine::Rect last = ScreenKit::worldBox(items.back());
        const engine::Rect back = ScreenKit::worldBox(title->getChildByTag(TitleLayer::kBackMenu)->getChildren().front());
        EXPECT_NEAR(back.getMinX(), last.getMinX(), 0.01f);
        // With y pointing up, this says that the top edge of the back button lies under the bottom
        // edge of the last button, with no overlap.
        EXPECT_LT(back.getMaxY(), last.getMinY());
    }
}

TEST_F(TitleLayerTest, EnteringResetsScoreAndLevelAndKeepsTheTitleMusic) {
    for (bool musicPlaying : {true, false}) {
        // Puts the start counter back to 0, so that both passes can expect exactly one start.
        engine::AudioEngine::reset();
        if (musicPlaying) SoundManager::getInstance()->playMusic("BGM_Title.mp3");
        // The score and the level are set away from 0 and 1, so that a screen that forgot to reset
        // them would fail.
        GameManager::getInstance()->setCurrentScore(1700);
        GameManager::getInstance()->setCurrentLevel(7);
        clearEvents();
        open(GameMode::Puzzle);
        EXPECT_EQ(events(), std::vector<std::string>{"EnterTitle"});
        EXPECT_EQ(GameManager::getInstance()->getCurrentScore(), 0);
        EXPECT_EQ(GameManager::getInstance()->getCurrentLevel(), 1);
        // The default of 0 differs from the expected 1, so a level that was reset in memory but
        // not written to the store fails too.
        EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("current_level", 0), 1);
        // Started once in either case: by the test, or by the screen at once.
        EXPECT_EQ(audio().trackStarts(), 1);
        EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");
    }
}

TEST_F(TitleLayerTest, DifficultyButtonsStartTheGameOfTheModeAtTheirDifficulty) {
    struct Case {
        GameMode mode;
        const char* button;
        const char* event;
        EndlessMode difficulty;
        const char* scene;
    };
    // The event names are spelled exactly as the screen sends them, "TitleScen_Easy" included. The
    // fossil buttons share the events and difficulties of the normal form: STRATEGIC those of
    // EASY, PANIC those of NORMAL.
    const Case cases[] = {
        {GameMode::Endless, "EASY", "TitleScen_Easy", EndlessMode::Easy, "GameScene"},
        {GameMode::Puzzle, "NORMAL", "TitleScene_Normal", EndlessMode::Normal, "PuzzleGameScene"},
        {GameMode::TimeTrial, "HARD", "TitleScene_Hard", EndlessMode::Hard, "TimeTrialGameScene"},
        {GameMode::Fossil, "STRATEGIC", "TitleScen_Easy", EndlessMode::Easy, "FossilGameScene"},
        {GameMode::Fossil, "PANIC", "TitleScene_Normal", EndlessMode::Normal, "FossilGameScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TitleLayer* title = open(c.mode);
        clearEvents();
        audio().clearCalls();
        engine::MenuItem* item = button(title, c.button);
        // A double tap covers two things at once: the button works, and it works a single time, as
        // the one sound and the event count of 1 show.
        doubleTapNode(item);
        EXPECT_FALSE(item->isEnabled());
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
        const std::vector<std::string> sent = events();
        // Guards the front() below, which needs at least one event.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), c.event);
        // Only the button's own event is counted, which leaves room for events that follow it in
        // the list.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), c.event), 1);
        EXPECT_EQ(GameManager::getInstance()->getCurrentDifficulty(), c.difficulty);
        // Read while the fade is still running, so this is the class of the incoming game scene.
        EXPECT_EQ(runningClass(), c.scene);
        EXPECT_EQ(finishTransition(), framesFor(0.5));
    }
}

TEST_F(TitleLayerTest, AFossilDifficultyWithEveryStageDoneOpensTheGalleryInstead) {
    struct Case {
        const char* button;
        EndlessMode difficulty;
        int storedStage;
        bool gallery;
    };
    // 45 still starts the game and 46 opens the gallery, which pins the limit from both sides; 60
    // shows that a stage far beyond it counts as done as well.
    const Case cases[] = {{"STRATEGIC", EndlessMode::Easy, 46, true},
                          {"STRATEGIC", EndlessMode::Easy, 45, false},
                          {"PANIC", EndlessMode::Normal, 60, true},
                          {"PANIC", EndlessMode::Normal, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " at stage " << c.storedStage);
        // Both difficulties go back to 1 first, so a finished stage from the row before cannot
        // open the gallery. It also leaves the other difficulty at 1, which shows that the stage
        // of the pressed button decides.
        GameManager::getInstance()->setCurrentFossilStage(1, EndlessMode::Easy);
        GameManager::getInstance()->setCurrentFossilStage(1, EndlessMode::Normal);
        GameManager::getInstance()->setCurrentFossilStage(c.storedStage, c.difficulty);
        TitleLayer* title = open(GameMode::Fossil);
        clearEvents();
        audio().clearCalls();
        engine::MenuItem* item = button(title, c.button);
        tapNode(item);
        auto* gallery = dynamic_cast<FossilCollections*>(title->getChildByTag(TitleLayer::kGallery));
        EXPECT_EQ(gallery != nullptr, c.gallery);
        // The two outcomes exclude each other: either the gallery lies on the screen, or a fade to
        // the game has begun.
        EXPECT_EQ(director()->isInTransition(), !c.gallery);
        if (!c.gallery) continue;
        // Reached without a sender: one button sound (the difficulty's), no gallery event.
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
        const std::vector<std::string> sent = events();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "Fossil_Collections"), 0);
        EXPECT_FLOAT_EQ(gallery->getScale(), 0.9f);
        // framesFor(0.2) is 12 frames; one more makes sure that the growth from 0.9 to 1 has
        // ended.
        stepFrames(framesFor(0.2) + 1);
        EXPECT_FLOAT_EQ(gallery->getScale(), 1.f);
        // The 750 x 1334 frame has a design size of 375 x 667 points, so the gallery is expected
        // at (187.5, 346.84), a little above the middle.
        EXPECT_EQ(gallery->getPosition(), engine::Vec2(375 * 0.5f, 667 * 0.52f));
        // Closed again, the button that opened it stays disabled; the other ones still work.
        tapNode(findButton(gallery, "CLOSE"));
        // Closing is animated as well, and the gallery is removed at the end of it, so the lookup
        // by tag has to wait these 13 frames.
        stepFrames(framesFor(0.2) + 1);
        EXPECT_EQ(title->getChildByTag(TitleLayer::kGallery), nullptr);
        EXPECT_FALSE(item->isEnabled());
        EXPECT_TRUE(button(title, "GALLERY")->isEnabled());
    }
}

TEST_F(TitleLayerTest, GalleryButtonOpensTheGalleryWithItsSoundAndEvent) {
    TitleLayer* title = open(GameMode::Fossil);
    clearEvents();
    tapNode(button(title, "GALLERY"));
    // The button sends its event before the gallery logs its own entry. Opened through a finished
    // difficulty, as in the test above, the first of the two is absent.
    EXPECT_EQ(events(), (std::vector<std::string>{"Fossil_Collections", "FossilCollections_Enter"}));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
    ASSERT_NE(title->getChildByTag(TitleLayer::kGallery), nullptr);
    EXPECT_EQ(title->getChildByTag(TitleLayer::kGallery)->getLocalZOrder(), 9);
    // The gallery takes the taps that land on it.
    tapNode(button(title, "STRATEGIC"));
    // A tap that got through to STRATEGIC would have started a fade, since its stage is not
    // finished in a new store.
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(TitleLayerTest, HardNeverOpensTheGallery) {
    // Both stages lie far above the limit of 45, so neither the stage of Hard nor that of Easy is
    // what keeps the gallery shut; the hard button itself has to skip the check.
    GameManager::getInstance()->setCurrentFossilStage(99, EndlessMode::Hard);
    GameManager::getInstance()->setCurrentFossilStage(99, EndlessMode::Easy);
    GameManager::getInstance()->setGameMode(GameMode::Fossil);
    TitleLayer* title = TitleLayer::create();  // the normal form's hard button, in the fossil mode
    start(title);
    tapNode(button(title, "HARD"));
    EXPECT_EQ(title->getChildByTag(TitleLayer::kGallery), nullptr);
    EXPECT_EQ(runningClass(), "FossilGameScene");
}

TEST_F(TitleLayerTest, BackReturnsToTheModeSelectionOnce) {
    // Covers both forms of the screen, the normal one and the fossil one.
    for (GameMode mode : {GameMode::TimeTrial, GameMode::Fossil}) {
        TitleLayer* title = open(mode);
        engine::MenuItem* back = static_cast<engine::MenuItem*>(
            title->getChildByTag(TitleLayer::kBackMenu)->getChildren().front());
        clearEvents();
        // The second tap meets a button that the first has disabled. If it got through, the list
        // of events below would not hold just one entry.
        doubleTapNode(back);
        EXPECT_FALSE(back->isEnabled());
        EXPECT_EQ(runningClass(), "SelectGameMode");
        // The one event comes from the incoming mode selection; the back button sends none itself.
        EXPECT_EQ(events(), std::vector<std::string>{"SelectGameMode_Enter"});
        EXPECT_EQ(finishTransition(), framesFor(0.5));
        // Going back leaves the chosen mode as it was; it changes when a mode button is pressed.
        EXPECT_EQ(GameManager::getInstance()->getGameMode(), mode);
    }
}

}  // namespace
}  // namespace screentest
