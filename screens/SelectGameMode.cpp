/*
 * Builds the mode selection screen and turns a tap on one of its picture buttons into a chosen
 * game mode. A table pairs each button's picture and texts with a member function, and those
 * handlers meet in goToSelectDifficulty, which passes the mode to SceneFlow. The layout runs in
 * order: the mode menu comes first because the settings button and privacy link are placed from
 * its measured position and button height. Entering the screen schedules the title music as a
 * tagged action, which leaving through a mode button cancels. Settings open as an overlay on this
 * scene, without a scene change.
 */
#include "screens/SelectGameMode.h"

#include "bridge/ServiceConfig.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Platform.h"
#include "screens/BackKey.h"
#include "screens/PauseLayer.h"
#include "screens/ScreenKit.h"
#include "services/FireBaseManager.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"
#include "state/SceneFlow.h"

using namespace ScreenKit;

namespace {

constexpr const char* kTitleMusic = "BGM_Title.mp3";
// Seconds between entering the screen and the start of the track, counted by an action on the
// scene so that it can still be cancelled.
constexpr float kMusicDelay = 1.0f;
constexpr int kMusicActionTag = 1;  // the delayed start of the title music

// One row of the mode menu. The pitch width is a share of the visible width, so 0.55 on a 375 wide
// screen wraps the text at 206.25. The handler is a member pointer because the table exists before
// any screen does; createModeButton binds it to the instance.
struct ModeButton {
    const char* picture;
    const char* title;
    const char* pitch;
    float pitchWidthOfScreen;
    void (SelectGameMode::*handler)(engine::Ref*);
};

// Top to bottom.
const ModeButton kModeButtons[] = {
    {"btn_Endless.png", "ENDLESS PUZZLE",
     "Pit your wits agains an endless wall of eggs! Whirly will try to add a new color to the puzzle.", 0.55f,
     &SelectGameMode::endlessTouched},
    {"btn_stompPuzzle.png", "STOMP PUZZLE",
     "Clear screen after screen of mind-bending egg arrangement! But keep an eye on Mama's mood meter.", 0.55f,
     &SelectGameMode::puzzleTouched},
    {"btn_Foscil.png", "FOSSIL CHALLENGE",
     "Fossil fragments are trapped in piles of eggs! Break them out to add them to your fossilmuseum.", 0.6f,
     &SelectGameMode::fossilTouched},
    {"btn_Timetrial.png", "TIME TRIAL", "No pressure here! Clear all the eggs as quickly as you can.", 0.55f,
     &SelectGameMode::timeTrialTouched},
};

}  // namespace

SelectGameMode* SelectGameMode::create() {
    auto* scene = new SelectGameMode();
    return engine::createdOrNull(scene, scene->init());
}

bool SelectGameMode::init() {
    if (!engine::Scene::init()) return false;
    setName("SelectGameMode");
    const engine::Size visible = visibleSize();

    // The picture hangs from the top edge, while the ground below stands on the bottom edge; on
    // differing screen heights only their overlap changes.
    engine::Sprite* background = frameSprite("title_bg_new.png");
    background->setPosition(visible.width * 0.5f, visible.height - background->getContentSize().height * 0.5f);
    addChild(background, kBackground, kBackground);

    engine::Sprite* ground = frameSprite("title_bottom.png");
    ground->setPosition(visible.width * 0.5f, ground->getContentSize().height * 0.5f);
    addChild(ground, kGround, kGround);

    // Has to run before addSettingsAndPrivacy, which finds this menu by its tag and measures its
    // first button.
    addModeMenu();
    addSettingsAndPrivacy();
    addHeadings();
    // Touches that none of the menus takes end here and do not reach anything under the scene.
    swallowAllTouches(this);
    // The first screen: the back key leaves the game.
    BackKey::onBack(this, [] {
        engine::Director::getInstance()->end();
        return true;
    });
    return true;
}

// Builds one picture button with its title and wrapped pitch as children. Both are placed in the
// button's own unscaled coordinates, from the icon area's size, and then scale together with the
// button.
engine::MenuItemSprite* SelectGameMode::createModeButton(const char* picture, const char* title, const char* pitch,
                                                         float pitchWidth,
                                                         void (SelectGameMode::*handler)(engine::Ref*)) {
    // The handler is captured by value, so the button does not depend on the table row it came
    // from. The captured screen has to outlive the button, which holds as long as the button stays
    // in its menu.
    engine::MenuItemSprite* button = frameButton(picture, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    button->setScale(cappedScale() * 1.15f);
    const engine::Size icon = iconArea();

    engine::Label* titleLabel = ttfLabel(title, kTitleFont, 19);
    titleLabel->setTextColor(kGold);
    titleLabel->enableOutline(kDarkBrown, 1);
    // The centre lies 0.53 title widths past the icon, so the left edge starts 0.03 widths after
    // it: 3 units for a title 100 wide.
    titleLabel->setPosition(icon.width + titleLabel->getContentSize().width * 0.53f, icon.height * 0.87f);
    button->addChild(titleLabel);

    engine::Label* pitchLabel = ttfLabel(pitch, kTextFont, 10);
    // A height of 0 leaves the height free to grow with the wrapped lines. The width must be set
    // before the next line reads the content size, or the text would be centred by its unwrapped
    // width.
    pitchLabel->setDimensions(pitchWidth, 0);
    pitchLabel->setPosition(icon.width + pitchLabel->getContentSize().width * 0.5f + 3, icon.height * 0.35f);
    button->addChild(pitchLabel);
    return button;
}

void SelectGameMode::addModeMenu() {
    const engine::Size visible = visibleSize();
    auto* menu = engine::Menu::create();
    for (const ModeButton& mode : kModeButtons) {
        menu->addChild(createModeButton(mode.picture, mode.title, mode.pitch, visible.width * mode.pitchWidthOfScreen,
                                        mode.handler));
    }
    // The bounding box includes the button's scale, so the gap follows the height as drawn. The
    // button scale is capped but the device scale in the padding is not: for a height of 80 the
    // gap is 20 at device scale 1 and 24 at 1.2, with the buttons unchanged.
    const float endlessHeight = menu->getChildren().front()->getBoundingBox().size.height;
    menu->alignItemsVerticallyWithPadding(endlessHeight * 0.25f * RKMachine::getDeviceScale());
    menu->setPosition(visible.width * 0.5f - 10, visible.height * 0.475f);
    addChild(menu, kModeMenu, kModeMenu);
}

void SelectGameMode::addSettingsAndPrivacy() {
    const engine::Size visible = visibleSize();
    // Relies on addModeMenu having added the menu with at least one button; the lookup is used
    // without a null check.
    engine::Node* modeMenu = getChildByTag(kModeMenu);
    const float endlessHeight = modeMenu->getChildren().front()->getBoundingBox().size.height;

    engine::MenuItemSprite* settings = frameButton("btn_Settings.png", [this](engine::Ref* sender) { settingTouched(sender); });
    settings->setScale(cappedScale() * 1.35f);
    auto* settingsMenu = engine::Menu::create(settings);
    // Measured down from the mode menu's position, so the button moves with the menu. On a screen
    // 667 high with buttons 80 high, the menu sits at about 316.8 and this lands at 316.8 - 208 -
    // 9 = 99.8.
    settingsMenu->setPosition(visible.width * 0.875f, modeMenu->getPositionY() - 2.6f * endlessHeight - 9);
    addChild(settingsMenu, kSettingsMenu, kSettingsMenu);

    engine::Label* privacyText = ttfLabel("Privacy Policy", kTextFont, 22);
    privacyText->enableUnderline();
    privacyText->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2), 0);
    auto* privacy = engine::MenuItemLabel::create(privacyText, [this](engine::Ref* sender) { privacyTouched(sender); });
    auto* privacyMenu = engine::Menu::create(privacy);
    // Takes its height from the settings menu, so that one must be positioned first. The centre at
    // 0.77 text widths leaves 0.27 widths free at the left.
    privacyMenu->setPosition(privacyText->getContentSize().width * 0.77f, settingsMenu->getPositionY() - 7);
    // Shares the settings menu's z-order but gets no tag, so a lookup by kSettingsMenu still finds
    // the settings menu.
    addChild(privacyMenu, kSettingsMenu);
}

void SelectGameMode::addHeadings() {
    addTitleHeadings(this, {"WELCOME TO PELLOMAR", 2, "GAME MODE", 0.5f, "SELECT THE GAME YOU WANT TO PLAY", -1, 0},
                     {kHeading, kMascot, kModeHeading, kSubHeading});
}

void SelectGameMode::onEnter() {
    engine::Scene::onEnter();
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_Enter");
    SoundManager* sound = SoundManager::getInstance();
    // Music that is already running, for example on the way back from a difficulty screen, goes on
    // without a restart.
    if (sound->isPlayingMusic()) return;
    sound->stopAllMusics();
    engine::Action* music = engine::Sequence::create(engine::DelayTime::create(kMusicDelay), engine::CallFunc::create([] {
        SoundManager::getInstance()->playMusic(kTitleMusic);
    }));
    // The tag is what lets goToSelectDifficulty find and stop this sequence before it fires.
    music->setTag(kMusicActionTag);
    runAction(music);
}

void SelectGameMode::goToSelectDifficulty(GameMode mode) {
    // The screen stays on through the fade, but its title music must not: the next screen starts the same
    // track when it comes in, and a late call here would start it over.
    stopActionByTag(kMusicActionTag);
    SceneFlow::chooseMode(mode);
}

void SelectGameMode::endlessTouched(engine::Ref* sender) {
    playButtonSound();
    // The screen remains visible during the fade, so the button is switched off before the change
    // starts; a second tap on it cannot choose the mode again. The other mode handlers do the
    // same.
    disableSender(sender);
    goToSelectDifficulty(GameMode::Endless);
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_EndlessTouched");
}

void SelectGameMode::puzzleTouched(engine::Ref* sender) {
    playButtonSound();
    disableSender(sender);
    goToSelectDifficulty(GameMode::Puzzle);
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_PuzzleTouched");
}

void SelectGameMode::timeTrialTouched(engine::Ref* sender) {
    playButtonSound();
    disableSender(sender);
    goToSelectDifficulty(GameMode::TimeTrial);
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_TimeTrialTouched");
}

void SelectGameMode::fossilTouched(engine::Ref* sender) {
    playButtonSound();
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_FossilTouched");
    disableSender(sender);
    // Mode 3 and the first fossil difficulty, then the fossil title.
    goToSelectDifficulty(GameMode::Fossil);
}

void SelectGameMode::settingTouched(engine::Ref*) {
    playButtonSound();
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_SettingTouched");
    PauseLayer* settings = PauseLayer::create(true);
    // Without an overlay the screen simply stays as it was, with the sound played and the event
    // logged.
    if (settings == nullptr) return;
    const engine::Size visible = visibleSize();
    const float c = cappedScale();
    settings->setPosition(visible.width / 2, visible.height / 2);
    addChild(settings, kSettingsOverlay, kSettingsOverlay);
    settings->setScale(c * 1.08f);
    // Starts invisible and slightly small. At a capped scale of 1 the panel grows from 1.08 to
    // 1.35 in 0.25 s, passing its final size briefly because of the back easing, and is fully
    // opaque after 0.15 s.
    settings->setOpacity(0);
    settings->runAction(engine::Spawn::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, c * 1.35f)),
                                              engine::FadeIn::create(0.15f)));
}

void SelectGameMode::privacyTouched(engine::Ref*) {
    playButtonSound();
    engine::Platform::openURL(ServiceConfig::kPrivacyPolicyUrl);
}
