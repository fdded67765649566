// The pause overlay in a game and the settings overlay of the selection screens: their buttons, the switches
// and volumes with what they store, and where each button leads.

#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/ServiceConfig.h"
#include "engine/ControlSlider.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "modes/FossilGameScene.h"
#include "modes/PuzzleGameScene.h"
#include "screens/PauseLayer.h"
#include "screens/ScreenFixture.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"
#include "services/FireBaseManager.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/UserData.h"

namespace screentest {
namespace {

// The game scene's tag for its pause overlay. pauseGame looks up the same tag in the fossil scene.
constexpr int kPuzzlePauseTag = 22;

// The overlay is opened here through the real buttons of its screens, so the tests also cover the
// way a screen creates it and puts it in place.
class PauseLayerTest : public ScreenTest {
protected:
    // A puzzle (or fossil) game paused through its HUD button.
    PauseLayer* pauseGame(GameMode mode = GameMode::Puzzle) {
        // The mode is set before the scene is built, so the game and the manager agree when the
        // overlay asks for it.
        GameManager::getInstance()->setGameMode(mode);
        engine::Scene* scene = mode == GameMode::Fossil
                                   ? static_cast<engine::Scene*>(FossilGameScene::createWithBoard(nullptr))
                                   : static_cast<engine::Scene*>(PuzzleGameScene::createWithBoard(nullptr));
        start(scene);
        // Tag 16 is the HUD, and its first child is the pause button.
        tapNode(scene->getChildByTag(16)->getChildren().front());
        // Steps one frame past the quarter second, so the tests do not start in the middle of the
        // opening. The cast gives null when no overlay appeared, which the callers can assert on.
        stepFrames(framesFor(0.25) + 1);
        return dynamic_cast<PauseLayer*>(scene->getChildByTag(kPuzzlePauseTag));
    }
    // The settings overlay opened from the mode selection screen.
    PauseLayer* openSettings() {
        SelectGameMode* screen = SelectGameMode::create();
        start(screen);
        tapNode(screen->getChildByTag(SelectGameMode::kSettingsMenu)->getChildren().front());
        stepFrames(framesFor(0.25) + 1);
        return dynamic_cast<PauseLayer*>(screen->getChildByTag(SelectGameMode::kSettingsOverlay));
    }
    // Both ways start a new scene, so an overlay returned by an earlier call should not be used
    // after the next one.
    PauseLayer* open(bool titleVariant) { return titleVariant ? openSettings() : pauseGame(); }

    static std::vector<std::string> buttonTexts(engine::Node* menu) {
        std::vector<std::string> texts;
        for (engine::Node* item : menu->getChildren()) {
            engine::Node* face = item;
            // A toggle keeps its texts inside its faces, and the selected face is the one on show.
            // Without this step the switches would add no text, because their labels are not
            // direct children of the toggle.
            if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item)) face = toggle->getSelectedItem();
            for (engine::Node* child : face->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
            }
        }
        return texts;
    }
    // Null when the tag is missing or belongs to something other than a slider.
    static engine::ControlSlider* slider(PauseLayer* overlay, int tag) {
        return dynamic_cast<engine::ControlSlider*>(overlay->getChildByTag(tag));
    }
};

TEST_F(PauseLayerTest, EachFormHasItsHeadingAndButtons) {
    struct Case {
        bool titleVariant;
        const char* heading;
        std::vector<std::string> column, row;
        std::vector<std::string> events;
    };
    // The texts are listed in child order. The sound and vibration switches are expected on, so
    // this test relies on both being on when the fixture starts.
    const Case cases[] = {
        {false, "Paused", {"Restart", "Select Difficulty", "Resume"}, {"Sound On", "Vibrate On", "Rate"},
         {"Setting_OnEnter"}},
        {true, "Setting", {"RATE US!", "Close"}, {"Sound On", "Vibrate On", "Ranking"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // Cleared before opening, since the event under test is raised while the overlay opens.
        clearEvents();
        PauseLayer* overlay = open(c.titleVariant);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->isTitleVariant(), c.titleVariant);
        EXPECT_EQ(static_cast<engine::Label*>(overlay->getChildByTag(PauseLayer::kHeading))->getString(), c.heading);
        EXPECT_EQ(buttonTexts(overlay->getChildByTag(PauseLayer::kLongButtons)), c.column);
        EXPECT_EQ(buttonTexts(overlay->getChildByTag(PauseLayer::kShortButtons)), c.row);
        std::vector<std::string> settingEvents;
        // Starting the screens may raise other events too, so just the overlay's own is kept. It
        // is expected once in a game and not at all in the settings form.
        for (const std::string& event : events()) {
            if (event == "Setting_OnEnter") settingEvents.push_back(event);
        }
        EXPECT_EQ(settingEvents, c.events);
        // Music above the sound effects, both above the row of switches.
        const float rowY = overlay->getChildByTag(PauseLayer::kShortButtons)->getPositionY();
        EXPECT_GT(slider(overlay, PauseLayer::kMusicSlider)->getPositionY(),
                  slider(overlay, PauseLayer::kSoundSlider)->getPositionY());
        EXPECT_GT(slider(overlay, PauseLayer::kSoundSlider)->getPositionY(), rowY);
    }
}

TEST_F(PauseLayerTest, SoundSwitchStoresItselfAndStartsTheMusicOfItsScreen) {
    struct Case {
        bool titleVariant;
        const char* music;
    };
    for (const Case& c : {Case{false, "BGM_Game.mp3"}, Case{true, "BGM_Title.mp3"}}) {
        SCOPED_TRACE(c.music);
        // Switched off before the overlay opens, so each round starts from the "Sound Off" face
        // whatever the round before left behind.
        UserData::setIsplayMusic(false);
        PauseLayer* overlay = open(c.titleVariant);
        engine::MenuItem* sound = findButton(overlay, "Sound Off");
        ASSERT_NE(sound, nullptr);
        // Drops the calls made while opening the screen, so the checks below see what the tap
        // caused.
        audio().clearCalls();
        tapNode(sound);
        EXPECT_TRUE(UserData::isMusicPlay());
        EXPECT_NE(findButton(overlay, "Sound On"), nullptr);
        EXPECT_EQ(audio().currentTrack(), c.music);
        // The button sound comes first, while the switch is still off.
        EXPECT_TRUE(effectsPlayed().empty());
        // The same item is tapped again, since a toggle changes its face and stays the same node.
        // Now the sound is still on when the button effect plays, so the effect is heard before
        // the switch goes off.
        tapNode(sound);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
        EXPECT_FALSE(UserData::isMusicPlay());
        EXPECT_EQ(audio().musicState(), engine::MusicState::Stopped);
    }
}

// Starts from off and switches both ways. The host call count goes to 1 on the first tap and stays
// at 1 after the second, so turning the switch off does not vibrate.
TEST_F(PauseLayerTest, VibrationSwitchStoresItselfAndVibratesWhenTurnedOn) {
    UserData::setUseVibrator(false);
    PauseLayer* overlay = open(false);
    engine::MenuItem* vibrate = findButton(overlay, "Vibrate Off");
    ASSERT_NE(vibrate, nullptr);
    tapNode(vibrate);
    EXPECT_TRUE(UserData::isUseVibrator());
    EXPECT_EQ(hostCalls("vibrateNormal"), 1u);
    tapNode(vibrate);
    EXPECT_FALSE(UserData::isUseVibrator());
    EXPECT_EQ(hostCalls("vibrateNormal"), 1u);
}

TEST_F(PauseLayerTest, SlidersShowAndSetTheVolumesInWholePercents) {
    // Set before the overlay is built, because the sliders take their first value from the
    // manager: 0.9 is shown as 90 and 0.57 as 57.
    SoundManager::getInstance()->setMusicVolume(0.9f);
    SoundManager::getInstance()->setSoundVolume(0.57f);
    PauseLayer* overlay = open(true);
    engine::ControlSlider* music = slider(overlay, PauseLayer::kMusicSlider);
    engine::ControlSlider* sound = slider(overlay, PauseLayer::kSoundSlider);
    EXPECT_FLOAT_EQ(music->getValue(), 90.f);
    EXPECT_FLOAT_EQ(sound->getValue(), 57.f);

    // A tap on the bar a little past a third of its length.
    const engine::Rect bar(engine::Vec2(), music->getContentSize());
    // The point is given in the slider's own coordinates and converted, since tap works on the
    // whole screen. At 0.354 of the bar the value is about 35.4, which is stored as 35 percent, or
    // 0.35.
    tap(music->convertToWorldSpace({bar.size.width * 0.354f, bar.size.height * 0.5f}));
    EXPECT_FLOAT_EQ(SoundManager::getInstance()->getMusicVolume(), 0.35f);
    // The default of 0 makes the check fail if nothing was stored. The manager, the store and the
    // audio engine are checked separately because each holds the volume for itself.
    EXPECT_FLOAT_EQ(engine::KeyValueStore::getInstance()->getFloatForKey("music_volume", 0), 0.35f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.35f);
    // The other slider keeps its volume.
    EXPECT_FLOAT_EQ(SoundManager::getInstance()->getSoundVolume(), 0.57f);

    // Shows that the fraction is cut off and not rounded: 12.9 becomes 0.12, where rounding would
    // give 0.13.
    sound->setValue(12.9f);
    EXPECT_FLOAT_EQ(engine::KeyValueStore::getInstance()->getFloatForKey("sound_volume", 0), 0.12f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.12f);
}

TEST_F(PauseLayerTest, EverySettingSurvivesARestart) {
    // The button texts name the present state, so tapping "Sound On" and "Vibrate On" turns both
    // off.
    PauseLayer* overlay = open(true);
    tapNode(findButton(overlay, "Sound On"));
    tapNode(findButton(overlay, "Vibrate On"));
    slider(overlay, PauseLayer::kMusicSlider)->setValue(35);
    slider(overlay, PauseLayer::kSoundSlider)->setValue(60);

    restartGame();
    // Changed in the settings form and read back in the game form, so the test also shows that
    // both forms use the same stored values. The overlay from before the restart is not touched
    // again.
    PauseLayer* reopened = open(false);
    EXPECT_NE(findButton(reopened, "Sound Off"), nullptr);
    EXPECT_NE(findButton(reopened, "Vibrate Off"), nullptr);
    EXPECT_FLOAT_EQ(slider(reopened, PauseLayer::kMusicSlider)->getValue(), 35.f);
    EXPECT_FLOAT_EQ(slider(reopened, PauseLayer::kSoundSlider)->getValue(), 60.f);
}

// The game goes on at the tap, not at the end of the closing animation: the HUD is running again
// while the overlay is still a child of the scene. The overlay is gone a quarter second later.
TEST_F(PauseLayerTest, ResumeRaisesTheResumeEventAndTheOverlayLeaves) {
    PauseLayer* overlay = pauseGame();
    engine::Scene* scene = running();
    engine::Node* hud = scene->getChildByTag(16);
    EXPECT_TRUE(hud->isPaused());
    clearEvents();
    tapNode(findButton(overlay, "Resume"));
    EXPECT_EQ(events(), std::vector<std::string>{"Settings_resumeTouched"});
    EXPECT_FALSE(hud->isPaused());
    EXPECT_EQ(scene->getChildByTag(kPuzzlePauseTag), overlay);
    stepFrames(framesFor(0.25) + 1);
    EXPECT_EQ(scene->getChildByTag(kPuzzlePauseTag), nullptr);
}

TEST_F(PauseLayerTest, CloseOnTheSelectionScreenOnlyClosesTheOverlay) {
    PauseLayer* overlay = openSettings();
    // Taken once the overlay has settled, as the base for the check that it grows while closing.
    const float scale = overlay->getScale();
    engine::Scene* screen = running();
    clearEvents();
    tapNode(findButton(overlay, "Close"));
    EXPECT_EQ(events(), std::vector<std::string>{"Settings_resumeTouched"});
    // Stops one frame before the end of the quarter second, when the overlay still exists and its
    // scale can be read. Two more frames carry it past the end, after which the pointer must not
    // be used.
    stepFrames(framesFor(0.25) - 1);
    EXPECT_GT(overlay->getScale(), scale);
    stepFrames(2);
    EXPECT_EQ(screen->getChildByTag(SelectGameMode::kSettingsOverlay), nullptr);
    EXPECT_EQ(running(), screen);
}

TEST_F(PauseLayerTest, RestartReplaysTheSameStageOnce) {
    // A stage other than the first, so a restart that falls back to the beginning would be noticed
    // at the end.
    GameManager::getInstance()->setCurrentLevel(6);
    PauseLayer* overlay = pauseGame();
    clearEvents();
    engine::MenuItem* restart = findButton(overlay, "Restart");
    // The second tap must find the button disabled. Otherwise the restart event would be raised
    // twice.
    doubleTapNode(restart);
    EXPECT_FALSE(restart->isEnabled());
    const std::vector<std::string> sent = events();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "Settings_restartTouched");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Settings_restartTouched"), 1);
    EXPECT_EQ(runningClass(), "PuzzleGameScene");
    // The running class is the same before and after a restart, so it is the length of the fade,
    // 0.9 s, that shows a new scene was started.
    EXPECT_EQ(finishTransition(), framesFor(0.9));
    EXPECT_EQ(GameManager::getInstance()->getCurrentLevel(), 6);
}

TEST_F(PauseLayerTest, SelectDifficultyStopsTheMusicAndFadesToTheTitleOfTheMode) {
    for (GameMode mode : {GameMode::Puzzle, GameMode::Fossil}) {
        SCOPED_TRACE(toInt(mode));
        PauseLayer* overlay = pauseGame(mode);
        // Gives the game a track to stop, so the single stop call counted below has something to
        // act on.
        SoundManager::getInstance()->playMusic("BGM_Game.mp3");
        advanceClock(60);
        clearEvents();
        audio().clearCalls();
        engine::MenuItem* select = findButton(overlay, "Select Difficulty");
        doubleTapNode(select);
        EXPECT_FALSE(select->isEnabled());
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
        // The exact list also proves that the double tap led to one change of screen: a second
        // pass would repeat these events.
        EXPECT_EQ(events(), (std::vector<std::string>{"Settings_backToTitleTouched", "Ads_Title_Call_Show",
                                                      "Ads_Ending_Failed", "EnterTitle"}));
        // The title screen starts its own music again once the game's is stopped.
        EXPECT_EQ(audio().callsOf("stopBackgroundMusic").size(), 1u);
        EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");
        auto* title = dynamic_cast<TitleLayer*>(running());
        ASSERT_NE(title, nullptr);
        // The title has to match the mode that was paused, which is why the loop runs both modes.
        EXPECT_EQ(title->isFossilTitle(), mode == GameMode::Fossil);
        EXPECT_EQ(finishTransition(), framesFor(0.3));
        SystemHelper::FireBaseManager::getInstance()->init();
    }
}

TEST_F(PauseLayerTest, RateRankingAndStorePageReachTheHost) {
    PauseLayer* inGame = pauseGame();
    clearEvents();
    tapNode(findButton(inGame, "Rate"));
    EXPECT_EQ(events(), std::vector<std::string>{"Settings_rateTouched"});
    EXPECT_EQ(openedUrls(), std::vector<std::string>{ServiceConfig::kStorePageUrl});

    PauseLayer* settings = openSettings();
    clearEvents();
    tapNode(findButton(settings, "Ranking"));
    tapNode(findButton(settings, "RATE US!"));
    // The event names do not follow the button texts: "RATE US!" raises Settings_policyTouched,
    // while "Rate" in a game raises Settings_rateTouched.
    EXPECT_EQ(events(), (std::vector<std::string>{"Settings_rankTouched", "Settings_policyTouched"}));
    EXPECT_EQ(hostCalls("ShowLeaderBoard"), 1u);
    // The list keeps growing through the test: one page from "Rate" in the game and one from "RATE
    // US!" here. The ranking goes through a host call and adds none.
    EXPECT_EQ(openedUrls().size(), 2u);
    EXPECT_FALSE(director()->isInTransition());
}

}  // namespace
}  // namespace screentest
