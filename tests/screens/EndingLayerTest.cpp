// The results overlay on a game scene: what it stores and shows, when it appears, the rate popup it offers,
// and where its buttons lead.

#include <gtest/gtest.h>

#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "modes/FossilGameScene.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"
#include "screens/EndingLayer.h"
#include "screens/PopupCreator.h"
#include "screens/ScreenFixture.h"
#include "screens/TitleLayer.h"
#include "services/FireBaseManager.h"
#include "state/GameManager.h"

namespace screentest {
namespace {

// Board ending, pop and slide: the buttons can be tapped after this.
constexpr double kGameOverShown = 1.9 + 0.35 + 0.3;
// A cleared board waits 0.69 s where a lost one waits 1.9 s, so its buttons are ready after 1.34 s
// instead of 2.55 s. Tests that mix both outcomes wait the longer kGameOverShown, which covers
// either.
constexpr double kClearedShown = 0.69 + 0.35 + 0.3;

// Lays the overlay over a game scene by hand instead of letting the scene end its own game, so
// each test picks outcome, score and moment. play() has to come before endGame(bool), which reads
// the mode back from GameManager and adds the overlay to whatever scene is running.
class EndingLayerTest : public ScreenTest {
protected:
    // A game scene of `mode` showing `shown`, running.
    engine::Scene* play(GameMode mode, double shown) {
        // The mode is set before the scene is built, and endGame(bool) later reads this same value
        // to choose the tag.
        GameManager::getInstance()->setGameMode(mode);
        engine::Scene* scene = gameScene(mode, shown);
        start(scene);
        return scene;
    }
    // The results overlay laid over the running game scene, at the scene's tag for it.
    EndingLayer* endGame(bool cleared) {
        const GameMode mode = GameManager::getInstance()->getGameMode();
        // Puzzle and fossil scenes hold their results at 20, endless and time trial at 9. The
        // number serves as both z order and tag, so a wrong one changes the stacking as well as
        // the lookup.
        const int tag = mode == GameMode::Puzzle || mode == GameMode::Fossil ? 20 : 9;
        EndingLayer* ending = EndingLayer::create(cleared);
        // The 1.5 scale matters to the rate popup test: a popup inside the overlay needs a local
        // scale of 1 / 1.5, about 0.667, to appear at its own size.
        ending->setScale(1.5f);
        ending->setPosition(375.f / 2, 667.f / 2);
        running()->addChild(ending, tag, tag);
        return ending;
    }
    EndingLayer* endGame(GameMode mode, bool cleared, double shown) {
        play(mode, shown);
        return endGame(cleared);
    }
    // Builds the scene of a mode with its score already set. The modes share no call for this
    // here, hence one branch each; a new mode needs its own case, or the function falls through to
    // nullptr and play() starts nothing usable.
    static engine::Scene* gameScene(GameMode mode, double shown) {
        switch (mode) {
            case GameMode::Endless: {
                GameScene* scene = GameScene::createSceneWithoutTitle();
                scene->updateScore(static_cast<int>(shown));
                return scene;
            }
            case GameMode::Puzzle: {
                PuzzleGameScene* scene = PuzzleGameScene::createWithBoard(nullptr);
                scene->updateScore(static_cast<int>(shown));
                return scene;
            }
            case GameMode::TimeTrial: {
                TimeTrialGameScene* scene = TimeTrialGameScene::createWithBoard(nullptr);
                // The time trial takes its score as a float of seconds, so 95.7 keeps its fraction
                // up to the overlay, while the other modes are cut to whole points here.
                scene->updateScore(static_cast<float>(shown));
                return scene;
            }
            case GameMode::Fossil: {
                FossilGameScene* scene = FossilGameScene::createWithBoard(nullptr);
                scene->updateScore(static_cast<int>(shown));
                return scene;
            }
        }
        return nullptr;
    }
    // Gathers the texts in child order, which the expected lists rely on: a cleared puzzle has two
    // score labels, the other layouts one. Hidden labels are left out, so a label that exists but
    // is not shown counts as missing.
    static std::vector<std::string> scoreTexts(EndingLayer* ending) {
        std::vector<std::string> texts;
        for (engine::Node* child : ending->getChildByTag(EndingLayer::kContent)->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && child->getTag() == EndingLayer::kScoreLabel && child->isVisible())
                texts.push_back(label->getString());
        }
        return texts;
    }
    // Reads the best for the difficulty set at the time of the call, so a test that changes the
    // difficulty must do it before the game ends and leave it alone until this check.
    int storedBest(GameMode mode) {
        return GameManager::getInstance()->getBestScoreForMode(mode, GameManager::getInstance()->getCurrentDifficulty());
    }
};

// Each row runs a whole game end from a known stored best. A cleared puzzle shows 1200 and settles
// at 1700, a bonus of 500. In the time trial the score is a time and lower is better: 95.7 s is
// cut to 95 and shown as 01:35, and a later 120 s leaves that best in place.
TEST_F(EndingLayerTest, ShowsAndStoresTheResultOfEachKindOfGame) {
    struct Case {
        const char* what;
        GameMode mode;
        bool cleared;
        double shown;
        int storedBefore;
        int storedAfter;
        // The final score is expected here after a clear, and 0 after a lost or endless game.
        int currentScoreAfter;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"endless below the best", GameMode::Endless, false, 1200, 2000, 2000, 0,
         {"Game Time: 02:05\nBest combo: Cambrian\nBabies Hatched: 3 \nWhirly Whacked: 1\nScore: 1200\nBest: 2000"}},
        {"endless new best", GameMode::Endless, false, 2500, 2000, 2500, 0,
         {"Game Time: 02:05\nBest combo: Cambrian\nBabies Hatched: 3 \nWhirly Whacked: 1\nScore: 2500\nBest: 2500"}},
        {"puzzle cleared", GameMode::Puzzle, true, 1200, 0, 1700, 1700, {"Score:1700", "Best:1700"}},
        {"puzzle lost", GameMode::Puzzle, false, 1200, 1500, 1500, 0,
         {"Game Time: 02:05\nBest combo: Cambrian\nScore: 1200\nBest: 1500"}},
        {"fossil lost", GameMode::Fossil, false, 40, 0, 40, 0,
         {"Game Time: 02:05\nBest combo: Cambrian\nScore: 40\nBest: 40"}},
        {"time trial first clear", GameMode::TimeTrial, true, 95.7, 0, 95, 95,
         {"Game Time: 01:35\nBest combo: Cambrian\nBabies Hatched: 3 \nBest: 01:35"}},
        {"time trial slower clear", GameMode::TimeTrial, true, 120, 95, 95, 120,
         {"Game Time: 02:00\nBest combo: Cambrian\nBabies Hatched: 3 \nBest: 01:35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager* game = GameManager::getInstance();
        game->setCurrentDifficulty(EndlessMode::Normal);
        game->setBestScoreForMode(c.mode, EndlessMode::Normal, c.storedBefore);
        // 777 matches no expected value, so a current score the overlay failed to write would show
        // up in the check below.
        game->setCurrentScore(777);
        play(c.mode, c.shown);
        game->resetEndingParameters();
        // The statistics are set once the scene runs and the reset is done, so nothing at the
        // start of the game can replace them. Combo 5 is the one named Cambrian.
        game->setBestComboName(5);
        game->setBabiesHatched(3);
        game->setWhirleyWatched(1);
        // The clock moves only after the board has started, which makes the game 125 s long, or
        // 02:05. The time trial rows ignore this and print their own score as the game time.
        advanceClock(125);
        EndingLayer* ending = endGame(c.cleared);
        EXPECT_EQ(storedBest(c.mode), c.storedAfter);
        EXPECT_EQ(ending->getBestScore(), c.storedAfter);
        EXPECT_EQ(game->getCurrentScore(), c.currentScoreAfter);
        EXPECT_EQ(scoreTexts(ending), c.texts);
    }
}

TEST_F(EndingLayerTest, TheBestStaysStoredAfterARestart) {
    endGame(GameMode::Endless, false, 4321);
    restartGame();
    EXPECT_EQ(storedBest(GameMode::Endless), 4321);
}

// Follows the overlay frame by frame: a delay that depends on the outcome, a 0.35 s pop of the
// character, then a 0.3 s slide of the content.
TEST_F(EndingLayerTest, AppearsAfterTheBoardsEndingThenSlidesIn) {
    struct Case {
        bool cleared;
        double delay;
        const char* event;
    };
    for (const Case& c : {Case{false, 1.9, "Ending_StageFailed"}, Case{true, 0.69, "Ending_StageCleared"}}) {
        SCOPED_TRACE(c.event);
        play(GameMode::Puzzle, 10);
        // Events and sounds of the starting scene are dropped here, so the checks below see only
        // what the overlay causes.
        clearEvents();
        audio().clearCalls();
        EndingLayer* ending = endGame(c.cleared);
        // Both events are sent before a frame is stepped, the outcome first and the entry second.
        EXPECT_EQ(events(), (std::vector<std::string>{c.event, "Ending_Enter"}));
        engine::Node* character = ending->getChildByTag(EndingLayer::kCharacter);
        engine::Node* content = ending->getChildByTag(EndingLayer::kContent);
        engine::Node* dim = ending->getChildByTag(EndingLayer::kDim);
        const float restScale = 1.f;
        EXPECT_TRUE(character->isVisible());
        // During the delay the character is hidden by its zero scale and not by its visibility, so
        // both are checked.
        EXPECT_EQ(character->getScale(), 0.f);
        // Stops one frame short of the delay. For a lost board 1.9 s is 114 frames at 60 a second,
        // so this steps 113 and nothing may have moved yet.
        stepFrames(framesFor(c.delay) - 1);
        EXPECT_EQ(character->getScale(), 0.f);
        EXPECT_FALSE(dim->isVisible());
        // One frame ends the delay, 21 make the pop and one is spare. That leaves the slide barely
        // begun, which is why the content is still above its resting place below.
        stepFrames(framesFor(0.35) + 2);
        EXPECT_FLOAT_EQ(character->getScale(), restScale);
        EXPECT_TRUE(dim->isVisible());
        EXPECT_EQ(audio().callsOf("stopAllEffects").size(), 1u);
        EXPECT_EQ(effectsPlayed(), c.cleared ? std::vector<std::string>{} : std::vector<std::string>{"SE_Gameover.mp3"});
        EXPECT_GT(content->getPositionY(), 667.f / 2);
        stepFrames(framesFor(0.3));
        EXPECT_FLOAT_EQ(content->getPositionY(), 667.f / 2);
    }
}

// The tap comes while the overlay still waits out its delay and shows nothing, so it has to block
// touches from its creation and not from its appearance.
TEST_F(EndingLayerTest, SwallowsTouchesOnTheBoardFromTheMomentItExists) {
    endGame(GameMode::Puzzle, false, 10);
    // Tag 16 is the scene's button menu, whose first child is the pause button; an opened pause
    // overlay would be found at tag 22.
    engine::Node* pauseButton = running()->getChildByTag(16)->getChildren().front();
    tapNode(pauseButton);
    EXPECT_EQ(running()->getChildByTag(22), nullptr) << "the pause overlay opened under the results";
}

// The count after this game end must be a multiple of twelve and the flag must be set: 11 becomes
// 12 and 23 becomes 24, which offer the popup, while 10 becomes 11 and 12 becomes 13, which do
// not.
TEST_F(EndingLayerTest, OffersTheRatePopupEveryTwelfthGameEnd) {
    struct Case {
        int endsBefore;
        bool flag;
        bool offered;
    };
    const Case cases[] = {{10, true, false}, {11, true, true}, {11, false, false}, {12, true, false}, {23, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ends before " << c.endsBefore << ", flag " << c.flag);
        engine::KeyValueStore::getInstance()->setIntegerForKey("game_end_timed", c.endsBefore);
        GameManager::getInstance()->SetShouldShowRatePopup(c.flag);
        EndingLayer* ending = endGame(GameMode::Endless, false, 10);
        EXPECT_EQ(GameManager::getInstance()->GetGameEndTimes(), c.endsBefore + 1);
        // The popup is due when the character's pop ends, 2.25 s or 135 frames in. The test looks
        // at frame 133, where it must be absent, and again at frame 137.
        stepFrames(framesFor(1.9 + 0.35) - 2);
        EXPECT_EQ(ending->getChildByTag(EndingLayer::kRatePopup), nullptr);
        stepFrames(4);
        // The cast gives null for a missing child too, so one comparison covers the rows with and
        // without an offer.
        auto* popup = dynamic_cast<PopupCreator*>(ending->getChildByTag(EndingLayer::kRatePopup));
        EXPECT_EQ(popup != nullptr, c.offered);
        if (popup == nullptr) continue;
        EXPECT_EQ(popup->getLocalZOrder(), 13);
        stepFrames(framesFor(0.2) + 1);
        // Its own size on the screen, whatever the overlay's scale.
        EXPECT_NEAR(popup->getScale() * ending->getScale(), 1.f, 1e-5);
    }
}

TEST_F(EndingLayerTest, NextRoundRaisesTheLevelOnceAndFadesToTheNextStage) {
    GameManager::getInstance()->setCurrentLevel(4);
    EndingLayer* ending = endGame(GameMode::Puzzle, true, 100);
    stepFrames(framesFor(kClearedShown) + 2);
    engine::MenuItem* next = findButton(ending, "Next Round");
    // The second tap must find the button disabled; otherwise the level would go from 4 to 6.
    doubleTapNode(next);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(GameManager::getInstance()->getCurrentLevel(), 5);
    // During a fade runningClass() already names the incoming scene, so the level and the
    // destination are checked before the 54 frames of the fade have run.
    EXPECT_EQ(runningClass(), "PuzzleGameScene");
    EXPECT_EQ(finishTransition(), framesFor(0.9));
    EXPECT_EQ(GameManager::getInstance()->getCurrentLevel(), 5);
}

// The event lists fix the order as well as the content: a retry asks for an ad before it logs its
// own event, while Select logs first and asks afterwards.
TEST_F(EndingLayerTest, ButtonsLogTheirEventsAskForAdsAndLeadOn) {
    struct Case {
        const char* button;
        GameMode mode;
        bool cleared;
        std::vector<std::string> events;  // the button's own, in order, with the ad pacing's
        const char* next;
        double fade;
    };
    const Case cases[] = {
        {"Retry This Puzzle", GameMode::Endless, false,
         {"Ads_Ending_Call_Show", "Ads_Ending_Failed", "Ending_RetryTouched"}, "GameScene", 0.5},
        {"Retry This Puzzle", GameMode::TimeTrial, true,
         {"Ads_Ending_Call_Show", "Ads_Ending_Failed", "Ending_RetryTouched"}, "TimeTrialGameScene", 0.5},
        {"Select", GameMode::Puzzle, false,
         {"Ending_BackToSelect", "Ads_Title_Call_Show", "Ads_Ending_Failed", "EnterTitle"}, "TitleLayer", 0.3},
        {"Select", GameMode::Fossil, false,
         {"Ending_BackToSelect", "Ads_Title_Call_Show", "Ads_Ending_Failed", "EnterTitle"}, "TitleLayer", 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " in mode " << toInt(c.mode));
        EndingLayer* ending = endGame(c.mode, c.cleared, 10);
        stepFrames(framesFor(kGameOverShown) + 2);
        advanceClock(60);  // past the ads' minimum time
        clearEvents();
        audio().clearCalls();
        engine::MenuItem* button = findButton(ending, c.button);
        ASSERT_NE(button, nullptr);
        // A second tap during the fade does nothing: one sound, one set of events, one scene change.
        doubleTapNode(button);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(runningClass(), c.next);
        EXPECT_EQ(finishTransition(), framesFor(c.fade));
        // Only the Select rows arrive at a title, and a fossil game must return to the fossil
        // version of it.
        if (auto* title = dynamic_cast<TitleLayer*>(running())) {
            EXPECT_EQ(title->isFossilTitle(), c.mode == GameMode::Fossil);
        }
        SystemHelper::FireBaseManager::getInstance()->init();
    }
}

TEST_F(EndingLayerTest, RankAndRateReachTheHostAndStay) {
    for (bool cleared : {false, true}) {
        EndingLayer* ending = endGame(GameMode::Puzzle, cleared, 10);
        stepFrames(framesFor(kGameOverShown) + 2);
        clearEvents();
        // The two layouts label the same actions differently, so the text to look for depends on
        // the outcome.
        tapNode(findButton(ending, cleared ? "Rank" : "Ranking"));
        tapNode(findButton(ending, cleared ? "Rate Us" : "RateUs"));
        EXPECT_EQ(events(), (std::vector<std::string>{"Ending_RankTouched", "Ending_RateTouched"}));
        EXPECT_EQ(hostCalls("ShowLeaderBoard"), 1u);
        // Opened addresses add up over both passes, one for each, while the leaderboard call is
        // expected once in each pass.
        EXPECT_EQ(openedUrls().size(), cleared ? 2u : 1u);
        // Tapping the rate button must not switch off the later popup offers.
        EXPECT_TRUE(GameManager::getInstance()->ShouldShowRatePopup());
        EXPECT_FALSE(director()->isInTransition());
    }
}

}  // namespace
}  // namespace screentest
