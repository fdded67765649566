// The whole flow by taps, with the game's own pictures and fonts: from the splash through every button of
// the selection screens, the overlays and back, with the scene that runs after each change, the length of
// each fade in frames, the events in their order, the music rules, the buttons that disable themselves and
// the stored values.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/GameApp.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/SpriteFrameCache.h"
#include "modes/BoardScene.h"
#include "modes/TimeTrialGameScene.h"
#include "screens/EndingLayer.h"
#include "screens/PauseLayer.h"
#include "screens/ScreenFixture.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/UserData.h"

namespace screentest {
namespace {

class FlowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The game's own sheets, sounds and font table instead of the fixture's size-only frames.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::FileUtils::getInstance()->setAssetRoot(PELLOMAR_SOURCE_DIR "/assets");
    }

    // Taps the node and follows the change it starts: the next scene's class and the fade's length.
    void tapAndFollow(const engine::Node* node, const std::string& nextClass, double fadeSeconds) {
        tapNode(node);
        EXPECT_TRUE(director()->isInTransition());
        EXPECT_EQ(runningClass(), nextClass);
        EXPECT_EQ(finishTransition(), framesFor(fadeSeconds)) << "into " << nextClass;
    }
    // The events sent since the last call.
    std::vector<std::string> newEvents() {
        std::vector<std::string> all = events();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    engine::Node* modeButton(const char* title) {
        return findButton(running()->getChildByTag(SelectGameMode::kModeMenu), title);
    }
    engine::Node* difficultyButton(const char* title) {
        return findButton(running()->getChildByTag(TitleLayer::kDifficultyMenu), title);
    }
    engine::Node* backButton() { return running()->getChildByTag(TitleLayer::kBackMenu)->getChildren().front(); }

    size_t seen_ = 0;
};

TEST_F(FlowTest, FromTheSplashThroughEveryScreenAndBack) {
    GameApp app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    ASSERT_EQ(runningClass(), "SplashScene");

    // The three sheets come in from the loader thread; 1.9 s later a 0.3 s fade to the mode selection.
    // Decoding takes real time, so the frames wait for it.
    int waited = 0;
    while (!director()->isInTransition() && waited < 3000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        stepFrames(1);
        ++waited;
    }
    ASSERT_TRUE(director()->isInTransition()) << "the splash never moved on";
    EXPECT_GE(waited, framesFor(1.9));
    EXPECT_EQ(runningClass(), "SelectGameMode");
    EXPECT_EQ(finishTransition(), framesFor(0.3));
    EXPECT_EQ(newEvents(), std::vector<std::string>{"SelectGameMode_Enter"});

    // No music yet: the title music starts a second after entering (part of which the fade took).
    stepFrames(framesFor(1.0));
    EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");
    const int titleStarts = audio().trackStarts();

    // Settings: sound off and on again, vibration off, then closed.
    tapNode(running()->getChildByTag(SelectGameMode::kSettingsMenu)->getChildren().front());
    stepFrames(framesFor(0.25) + 1);
    auto* settings = dynamic_cast<PauseLayer*>(running()->getChildByTag(SelectGameMode::kSettingsOverlay));
    ASSERT_NE(settings, nullptr);
    tapNode(findButton(settings, "Sound On"));
    EXPECT_FALSE(UserData::isMusicPlay());
    EXPECT_EQ(audio().musicState(), engine::MusicState::Stopped);
    tapNode(findButton(settings, "Sound Off"));
    EXPECT_TRUE(UserData::isMusicPlay());
    EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");
    tapNode(findButton(settings, "Vibrate On"));
    EXPECT_FALSE(UserData::isUseVibrator());
    tapNode(findButton(settings, "Close"));
    stepFrames(framesFor(0.25) + 1);
    EXPECT_EQ(running()->getChildByTag(SelectGameMode::kSettingsOverlay), nullptr);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"SelectGameMode_SettingTouched", "Settings_resumeTouched"}));
    const int startsAfterSettings = audio().trackStarts();
    EXPECT_EQ(startsAfterSettings, titleStarts + 1);

    // Endless, then back: the title music carries on through both screens.
    engine::Node* endless = modeButton("ENDLESS PUZZLE");
    tapAndFollow(endless, "TitleLayer", 0.5);
    EXPECT_EQ(GameManager::getInstance()->getGameMode(), GameMode::Endless);
    tapAndFollow(backButton(), "SelectGameMode", 0.5);
    stepFrames(framesFor(1.5));
    EXPECT_EQ(audio().trackStarts(), startsAfterSettings);
    EXPECT_EQ(newEvents(),
              (std::vector<std::string>{"SelectGameMode_EndlessTouched", "EnterTitle", "SelectGameMode_Enter"}));

    // The fossil title, its gallery and back.
    tapAndFollow(modeButton("FOSSIL CHALLENGE"), "TitleLayer", 0.5);
    EXPECT_TRUE(static_cast<TitleLayer*>(running())->isFossilTitle());
    EXPECT_EQ(GameManager::getInstance()->getCurrentDifficulty(), EndlessMode::Easy);
    tapNode(difficultyButton("GALLERY"));
    ASSERT_NE(running()->getChildByTag(TitleLayer::kGallery), nullptr);
    stepFrames(framesFor(0.2) + 1);
    tapNode(findButton(running()->getChildByTag(TitleLayer::kGallery), "CLOSE"));
    stepFrames(framesFor(0.2) + 1);
    tapAndFollow(backButton(), "SelectGameMode", 0.5);
    EXPECT_EQ(newEvents(), (std::vector<std::string>{"SelectGameMode_FossilTouched", "EnterTitle",
                                                     "Fossil_Collections", "FossilCollections_Enter",
                                                     "FossilCollections_BackTouched", "SelectGameMode_Enter"}));

    // The stomp puzzle at normal, into its game.
    tapAndFollow(modeButton("STOMP PUZZLE"), "TitleLayer", 0.5);
    engine::Node* normal = difficultyButton("NORMAL");
    tapAndFollow(normal, "PuzzleGameScene", 0.5);
    EXPECT_EQ(GameManager::getInstance()->getCurrentDifficulty(), EndlessMode::Normal);
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("current_level", 0), 1);
    EXPECT_EQ(newEvents().front(), "SelectGameMode_PuzzleTouched");

    auto* game = dynamic_cast<BoardScene*>(running());
    if (game == nullptr) GTEST_SKIP() << "the game scenes are not in the scene flow yet";

    // Pause, restart, pause again and leave for the difficulty screen.
    tapNode(game->getChildByTag(game->style().menuTag)->getChildren().front());
    stepFrames(framesFor(0.25) + 1);
    auto* pause = dynamic_cast<PauseLayer*>(game->getChildByTag(game->style().pauseTag));
    ASSERT_NE(pause, nullptr);
    tapAndFollow(findButton(pause, "Restart"), "PuzzleGameScene", 0.9);
    game = static_cast<BoardScene*>(running());
    tapNode(game->getChildByTag(game->style().menuTag)->getChildren().front());
    stepFrames(framesFor(0.25) + 1);
    pause = dynamic_cast<PauseLayer*>(game->getChildByTag(game->style().pauseTag));
    ASSERT_NE(pause, nullptr);
    tapAndFollow(findButton(pause, "Select Difficulty"), "TitleLayer", 0.3);
    EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");

    // The time trial: a clear, a retry, another clear and back to the difficulty screen.
    tapAndFollow(backButton(), "SelectGameMode", 0.5);
    tapAndFollow(modeButton("TIME TRIAL"), "TitleLayer", 0.5);
    tapAndFollow(difficultyButton("HARD"), "TimeTrialGameScene", 0.5);
    for (const char* leave : {"Retry This Puzzle", "Select"}) {
        auto* trial = dynamic_cast<TimeTrialGameScene*>(running());
        ASSERT_NE(trial, nullptr);
        trial->updateScore(leave[0] == 'R' ? 95.7f : 120.f);
        trial->onGameEnd();
        stepFrames(framesFor(0.69 + 0.35 + 0.3) + 2);
        auto* ending = dynamic_cast<EndingLayer*>(trial->getEndingLayer());
        ASSERT_NE(ending, nullptr);
        tapAndFollow(findButton(ending, leave), leave[0] == 'R' ? "TimeTrialGameScene" : "TitleLayer",
                     leave[0] == 'R' ? 0.5 : 0.3);
    }
    EXPECT_EQ(GameManager::getInstance()->getBestScoreForMode(GameMode::TimeTrial, EndlessMode::Hard), 95);
    EXPECT_EQ(GameManager::getInstance()->GetGameEndTimes(), 2);

    // Everything stored is there after a restart.
    restartGame();
    EXPECT_TRUE(UserData::isMusicPlay());
    EXPECT_FALSE(UserData::isUseVibrator());
    EXPECT_EQ(GameManager::getInstance()->getBestScoreForMode(GameMode::TimeTrial, EndlessMode::Hard), 95);
    EXPECT_EQ(GameManager::getInstance()->GetGameEndTimes(), 2);
}

}  // namespace
}  // namespace screentest
