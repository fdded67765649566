// The back key (Escape) and the pause key on every screen: whatever is on top answers, as its own button would.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/Events.h"
#include "modes/PuzzleGameScene.h"
#include "screens/EndingLayer.h"
#include "screens/FossilCollections.h"
#include "screens/PauseLayer.h"
#include "screens/PopupCreator.h"
#include "screens/ScreenFixture.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"
#include "state/GameManager.h"

namespace screentest {
namespace {

using engine::KeyCode;

class BackKeyTest : public ScreenTest {
protected:
    void press(KeyCode key) {
        director()->queueKey(key, true);
        director()->queueKey(key, false);
        stepFrames(1);
    }
    PuzzleGameScene* startGame() {
        GameManager::getInstance()->setGameMode(GameMode::Puzzle);
        PuzzleGameScene* game = PuzzleGameScene::createWithBoard(nullptr);
        start(game);
        return game;
    }
    engine::Node* pauseOverlay(engine::Scene* game) const { return game->getChildByTag(22); }
};

TEST_F(BackKeyTest, OnTheModeSelectionItQuitsUnlessTheSettingsAreOpen) {
    int quits = 0;
    director()->onEnd = [&] { ++quits; };
    SelectGameMode* screen = SelectGameMode::create();
    start(screen);
    screen->settingTouched(nullptr);
    stepFrames(20);
    ASSERT_NE(screen->getChildByTag(SelectGameMode::kSettingsOverlay), nullptr);
    press(KeyCode::Escape);  // closes the settings
    stepFrames(20);
    EXPECT_EQ(screen->getChildByTag(SelectGameMode::kSettingsOverlay), nullptr);
    EXPECT_EQ(quits, 0);
    press(KeyCode::P);  // no pause key here
    EXPECT_EQ(quits, 0);
    press(KeyCode::Escape);
    EXPECT_EQ(quits, 1);
}

TEST_F(BackKeyTest, OnTheDifficultyScreenItGoesBackOnceAndTheGalleryClosesFirst) {
    GameManager::getInstance()->setGameMode(GameMode::Fossil);
    TitleLayer* title = TitleLayer::createFossilTitle();
    start(title);
    title->galleryTouched(nullptr);
    stepFrames(15);
    ASSERT_NE(title->getChildByTag(TitleLayer::kGallery), nullptr);
    press(KeyCode::Escape);
    stepFrames(framesFor(0.2) + 1);  // it shrinks away first
    EXPECT_EQ(title->getChildByTag(TitleLayer::kGallery), nullptr);
    EXPECT_EQ(runningClass(), "TitleLayer");

    press(KeyCode::Escape);
    press(KeyCode::Escape);  // during the fade: one change only
    EXPECT_EQ(runningClass(), "SelectGameMode");
    finishTransition();
    EXPECT_EQ(runningClass(), "SelectGameMode");
    EXPECT_EQ(effectsPlayed().size(), 2u);  // the gallery's close and the back button, each once
}

TEST_F(BackKeyTest, InAGameEscapeAndPPauseAndOnThePauseOverlayTheyResume) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::P}) {
        PuzzleGameScene* game = startGame();
        press(key);
        ASSERT_NE(pauseOverlay(game), nullptr);
        EXPECT_TRUE(game->getChildByTag(16)->isPaused()) << "the HUD is paused";
        clearEvents();
        press(key);
        EXPECT_FALSE(game->getChildByTag(16)->isPaused());
        EXPECT_EQ(events(), std::vector<std::string>{"Settings_resumeTouched"});
        press(key);  // while the overlay goes: nothing more
        EXPECT_EQ(events(), std::vector<std::string>{"Settings_resumeTouched"});
        stepFrames(20);
        ASSERT_EQ(pauseOverlay(game), nullptr);
        press(key);  // gone: the key pauses again
        EXPECT_NE(pauseOverlay(game), nullptr);
    }
}

TEST_F(BackKeyTest, OverTheResultsTheGameDoesNotPauseAndThePopupClosesOnlyOnceItsButtonShows) {
    PuzzleGameScene* game = startGame();
    EndingLayer* results = EndingLayer::create(false);
    game->addChild(results, 20, 20);
    press(KeyCode::Escape);
    EXPECT_EQ(pauseOverlay(game), nullptr);

    PopupCreator* popup = PopupCreator::createRatePopup();
    results->addChild(popup, 13, 13);
    stepFrames(1);
    press(KeyCode::Escape);  // the close button is not shown yet
    stepFrames(10);
    EXPECT_EQ(results->getChildByTag(13), popup);
    stepFrames(framesFor(1.5));
    press(KeyCode::Escape);
    stepFrames(10);
    EXPECT_EQ(results->getChildByTag(13), nullptr);
    EXPECT_TRUE(GameManager::getInstance()->ShouldShowRatePopup());  // closed, not rated
}

TEST_F(BackKeyTest, OnTheResultsItIsTheirSelectButtonOnceTheyHaveComeInAndNoPopupIsOpen) {
    for (bool popupDue : {false, true}) {
        SCOPED_TRACE(popupDue ? "the rate popup comes with them" : "no popup");
        GameManager* manager = GameManager::getInstance();
        // The game end the results count makes a multiple of twelve, or not.
        while ((manager->GetGameEndTimes() + 1) % EndingLayer::kRatePopupEvery != (popupDue ? 0 : 1)) {
            manager->IncreaseGameEndTimes();
        }
        PuzzleGameScene* game = startGame();
        EndingLayer* results = EndingLayer::create(false);
        game->addChild(results, 20, 20);
        stepFrames(1);
        clearEvents();
        press(KeyCode::Escape);  // still on their way in
        stepFrames(framesFor(1.9 + 0.35) - 10);
        press(KeyCode::Escape);
        EXPECT_EQ(runningClass(), "PuzzleGameScene");
        stepFrames(20);  // in
        if (popupDue) {
            ASSERT_NE(results->getChildByTag(EndingLayer::kRatePopup), nullptr);
            press(KeyCode::Escape);  // the popup holds it while its close button is hidden
            EXPECT_EQ(runningClass(), "PuzzleGameScene");
            stepFrames(framesFor(1.5));
            press(KeyCode::Escape);  // it closes the popup, and only that
            stepFrames(10);
            EXPECT_EQ(results->getChildByTag(EndingLayer::kRatePopup), nullptr);
            EXPECT_EQ(runningClass(), "PuzzleGameScene");
        }
        press(KeyCode::Escape);
        press(KeyCode::Escape);  // during the fade: one change only
        EXPECT_EQ(runningClass(), "TitleLayer");
        const std::vector<std::string> sent = events();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "Ending_BackToSelect"), 1);
        finishTransition();
        EXPECT_EQ(runningClass(), "TitleLayer");
    }
}

}  // namespace
}  // namespace screentest
