// The mode selection screen: its layout, the music it finds or starts, the four mode buttons with their
// events, game state and fades, and the settings overlay it opens.

#include <gtest/gtest.h>

#include "bridge/ServiceConfig.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "screens/PauseLayer.h"
#include "screens/ScreenFixture.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"

namespace screentest {
namespace {

// Opens the mode selection as the running scene and finds its mode buttons by their text, so most
// tests do not depend on the order of the menu.
class SelectGameModeTest : public ScreenTest {
protected:
    // The screen has run one frame when this returns: its enter event is already recorded, and
    // waits counted afterwards begin one frame in.
    SelectGameMode* open() {
        SelectGameMode* screen = SelectGameMode::create();
        start(screen);
        return screen;
    }
    engine::MenuItem* modeButton(SelectGameMode* screen, const char* title) {
        return findButton(screen->getChildByTag(SelectGameMode::kModeMenu), title);
    }
};

TEST_F(SelectGameModeTest, ChildrenStandAtTheirTagsAndZOrders) {
    SelectGameMode* screen = open();
    // These eight children use one number for both tag and z-order. The settings overlay takes the
    // next one, 8, and so lies above them.
    for (int tag : {0, 1, 2, 3, 4, 5, 6, 7}) {
        engine::Node* child = screen->getChildByTag(tag);
        ASSERT_NE(child, nullptr) << "tag " << tag;
        EXPECT_EQ(child->getLocalZOrder(), tag);
    }
    // Modes from top to bottom, as the player reads them.
    const auto& items = screen->getChildByTag(SelectGameMode::kModeMenu)->getChildren();
    // This has to stop the test on a mismatch, because the loop below indexes the four titles by
    // the item count.
    ASSERT_EQ(items.size(), 4u);
    const char* titles[] = {"ENDLESS PUZZLE", "STOMP PUZZLE", "FOSSIL CHALLENGE", "TIME TRIAL"};
    for (size_t i = 0; i < items.size(); ++i) {
        // The search begins at the item itself, so getting the same item back shows that the label
        // belongs to it and not to a neighbour.
        EXPECT_EQ(findButton(items[i], titles[i]), items[i]);
        if (i > 0) {
            // The y axis points up, so a smaller y is further down the screen.
            EXPECT_LT(items[i]->getPositionY(), items[i - 1]->getPositionY());
        }
    }
}

TEST_F(SelectGameModeTest, ButtonScalesFollowTheCappedDeviceScale) {
    struct Case {
        float frameWidth, frameHeight, modeScale, settingsScale;
    };
    // A 4:3 tablet shrinks the buttons; any taller screen keeps them at 1.15 and 1.35.
    const Case cases[] = {{1536, 2048, 0.8634f, 1.0136f}, {750, 1334, 1.15f, 1.35f}, {1080, 2340, 1.15f, 1.35f}};
    for (const Case& c : cases) {
        // The frame is set before the screen is opened, so that the new screen is laid out for it.
        // On the tablet the device scale is about 0.7508, which gives 0.7508 x 1.15 = 0.8634 and
        // 0.7508 x 1.35 = 1.0136; on the other two it is capped at 1.
        useFrame(c.frameWidth, c.frameHeight);
        SelectGameMode* screen = open();
        EXPECT_NEAR(modeButton(screen, "ENDLESS PUZZLE")->getScale(), c.modeScale, 0.002f) << c.frameWidth;
        engine::Node* settings = screen->getChildByTag(SelectGameMode::kSettingsMenu)->getChildren().front();
        EXPECT_NEAR(settings->getScale(), c.settingsScale, 0.002f) << c.frameWidth;
    }
}

TEST_F(SelectGameModeTest, EnteringWithoutMusicStartsTheTitleMusicOneSecondLater) {
    open();
    EXPECT_EQ(events(), std::vector<std::string>{"SelectGameMode_Enter"});
    // 60 - 2 = 58 frames, and one more already run by open(), make 59: just short of the second.
    // The 3 frames after the check bring it to 62, just past it.
    stepFrames(framesFor(1.0) - 2);
    EXPECT_EQ(audio().trackStarts(), 0);
    stepFrames(3);
    EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");
    EXPECT_EQ(audio().trackStarts(), 1);
}

TEST_F(SelectGameModeTest, EnteringWithTheTitleMusicPlayingNeitherRestartsNorStopsIt) {
    SoundManager::getInstance()->playMusic("BGM_Title.mp3");
    open();
    // Two seconds go well past the moment when the screen would start the music itself, so the
    // single start counted below is the test's own.
    stepFrames(framesFor(2.0));
    EXPECT_EQ(audio().trackStarts(), 1);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
    EXPECT_TRUE(audio().callsOf("stopBackgroundMusic").empty());
}

TEST_F(SelectGameModeTest, AModePickedBeforeTheTitleMusicStartsItOnceOnTheNextScreen) {
    // One mode for each form of the difficulty screen, the normal one and the fossil one.
    for (const char* mode : {"ENDLESS PUZZLE", "FOSSIL CHALLENGE"}) {
        SCOPED_TRACE(mode);
        SoundManager::getInstance()->stopAllMusics();
        // The start counter runs on through both passes, so each pass compares only the
        // difference.
        const int startsBefore = audio().trackStarts();
        SelectGameMode* screen = open();
        // Picked 0.7 s in: the difficulty screen comes in halfway through the 0.5 s fade and starts the title
        // music; the mode selection's own call, due at 1 s while it is still fading out, is dropped with the change.
        stepFrames(framesFor(0.7));
        tapNode(modeButton(screen, mode));
        finishTransition();
        stepFrames(framesFor(2.0));
        EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");
        EXPECT_EQ(audio().trackStarts() - startsBefore, 1);
    }
}

TEST_F(SelectGameModeTest, ModeButtonsWriteTheModeAndFadeToTheirDifficultyScreen) {
    struct Case {
        const char* title;
        GameMode mode;
        const char* event;
        bool fossilTitle;
    };
    const Case cases[] = {
        {"ENDLESS PUZZLE", GameMode::Endless, "SelectGameMode_EndlessTouched", false},
        {"STOMP PUZZLE", GameMode::Puzzle, "SelectGameMode_PuzzleTouched", false},
        {"TIME TRIAL", GameMode::TimeTrial, "SelectGameMode_TimeTrialTouched", false},
        {"FOSSIL CHALLENGE", GameMode::Fossil, "SelectGameMode_FossilTouched", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GameManager::getInstance()->setGameMode(GameMode::Endless);
        // Hard differs from the Easy that the fossil button writes, so both a write and an
        // untouched value can be told apart.
        GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Hard);
        SelectGameMode* screen = open();
        // Opening the screen has sent SelectGameMode_Enter, which must not be counted with the
        // button's events.
        clearEvents();
        audio().clearCalls();
        tapNode(modeButton(screen, c.title));
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
        EXPECT_EQ(GameManager::getInstance()->getGameMode(), c.mode);
        // Only the fossil mode chooses its difficulty here.
        EXPECT_EQ(GameManager::getInstance()->getCurrentDifficulty(),
                  c.fossilTitle ? EndlessMode::Easy : EndlessMode::Hard);
        // The fade is still running here; running() looks through it to the incoming screen.
        auto* title = dynamic_cast<TitleLayer*>(running());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->isFossilTitle(), c.fossilTitle);
        // framesFor(0.5) is 30 frames, the full length of the fade.
        EXPECT_EQ(finishTransition(), framesFor(0.5));
        // The difficulty screen logs its own entry after the button's event.
        EXPECT_EQ(events(), (std::vector<std::string>{c.event, "EnterTitle"}));
    }
}

TEST_F(SelectGameModeTest, ADoubleTapStartsOneTransitionAndDisablesTheButton) {
    SelectGameMode* screen = open();
    clearEvents();
    engine::MenuItem* endless = modeButton(screen, "ENDLESS PUZZLE");
    // Both taps arrive in one frame, so the first has to disable the button at once for the second
    // to do nothing. A second transition would show up as repeated events below.
    doubleTapNode(endless);
    EXPECT_FALSE(endless->isEnabled());
    EXPECT_EQ(events(), (std::vector<std::string>{"SelectGameMode_EndlessTouched", "EnterTitle"}));
}

TEST_F(SelectGameModeTest, SettingsOpenAsTheSettingsOverlayGrowingFromItsStartScale) {
    // Tag and z-order 8, from c x 1.08 to c x 1.35 in 0.25 s while fading in over 0.15 s; c is capped at 1.
    struct Case {
        float frameWidth, frameHeight, c;
    } const cases[] = {{750, 1334, 1.f}, {1080, 2340, 1.f}, {1536, 2048, 0.7508f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frameWidth);
        useFrame(k.frameWidth, k.frameHeight);
        SelectGameMode* screen = open();
        clearEvents();
        tapNode(screen->getChildByTag(SelectGameMode::kSettingsMenu)->getChildren().front());
        EXPECT_EQ(events(), std::vector<std::string>{"SelectGameMode_SettingTouched"});
        auto* overlay = dynamic_cast<PauseLayer*>(screen->getChildByTag(SelectGameMode::kSettingsOverlay));
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(SelectGameMode::kSettingsOverlay, 8);
        EXPECT_TRUE(overlay->isTitleVariant());
        EXPECT_EQ(overlay->getLocalZOrder(), 8);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        EXPECT_EQ(overlay->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
        // Checked before the animation has moved on: on the tablet 0.7508 x 1.08 is about 0.811,
        // on the others 1.08.
        EXPECT_NEAR(overlay->getScale(), k.c * 1.08f, 0.002f);
        EXPECT_EQ(overlay->getOpacity(), 0);
        // 9 + 1 = 10 frames finish the fade-in, but the growth needs 15, so the scale can only be
        // checked as larger than at the start.
        stepFrames(framesFor(0.15) + 1);
        EXPECT_EQ(overlay->getOpacity(), 255);
        EXPECT_GT(overlay->getScale(), k.c * 1.08f);
        // 6 + 1 = 7 more frames make 17, past the 15 of the growth, so the end scale has been
        // reached.
        stepFrames(framesFor(0.1) + 1);
        EXPECT_NEAR(overlay->getScale(), k.c * 1.35f, 0.002f);
    }
}

TEST_F(SelectGameModeTest, OverlayOverTheScreenSwallowsTapsOnTheModeButtons) {
    SelectGameMode* screen = open();
    tapNode(screen->getChildByTag(SelectGameMode::kSettingsMenu)->getChildren().front());
    // Opening the overlay sent an event of its own; with it cleared, anything recorded from here
    // on comes from the tap on the covered button.
    clearEvents();
    tapNode(modeButton(screen, "TIME TRIAL"));
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(running(), screen);
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(SelectGameModeTest, PrivacyLinkOpensThePrivacyPage) {
    SelectGameMode* screen = open();
    tapNode(findButton(screen, "Privacy Policy"));
    // The page address reaches the test through the URL observer set in SetUp.
    EXPECT_EQ(openedUrls(), std::vector<std::string>{ServiceConfig::kPrivacyPolicyUrl});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button_1.mp3"});
}

}  // namespace
}  // namespace screentest
