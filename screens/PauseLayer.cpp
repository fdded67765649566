/*
 * Lays out one overlay from a table of what its two forms differ in, and answers its buttons.
 * create picks init or initForTitle, which set titleVariant_ before passing their static Layout to
 * build, since build reads the flag to choose the keys and soundTouched reads it later to choose
 * the track. Switches and sliders start from UserData and SoundManager and write back there as
 * they change, so there is no apply step. Resuming removes the overlay within the running scene,
 * while restarting and leaving go through SceneFlow.
 */
#include "screens/PauseLayer.h"

#include <vector>

#include "bridge/ServiceConfig.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Menu.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "screens/BackKey.h"
#include "screens/ScreenKit.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "services/Vibrator.h"
#include "state/GameManager.h"
#include "state/SceneFlow.h"
#include "state/UserData.h"

using namespace ScreenKit;

namespace {

constexpr float kLongLabelSize = 15.75f;
constexpr float kShortLabelSize = 11.55f;
constexpr float kVibrateLabelSize = 10.5f;
constexpr float kSliderLabelSize = 12.6f;
// These are positions in the item list of switchButton, which passes the on item first and the off
// item second; the two have to change together.
constexpr unsigned kSwitchOn = 0;
constexpr unsigned kSwitchOff = 1;

// The handler is a member pointer without an object. It is bound to an overlay only when the
// button is built, so the static layouts can be shared between overlays.
struct LongButton {
    const char* text;
    void (PauseLayer::*handler)(engine::Ref*);
};

}  // namespace

// What differs between the in-game and the settings form.
struct PauseLayer::Layout {
    const char* heading;
    std::vector<LongButton> longButtons;  // top to bottom
    float columnAboveFrame;               // column y = frame bottom + this x long-button height
    LongButton thirdShortButton;
    bool rowOnRateButton;                 // row y from the "Rate" button's height (in game) or the switch's
    float soundSliderAboveRow;            // x the switch's height
    float musicSliderAboveSound;          // x the switch's height
    const char* music;                    // what the sound switch starts
};

PauseLayer* PauseLayer::create(bool titleVariant) {
    auto* layer = new PauseLayer();
    return engine::createdOrNull(layer, titleVariant ? layer->initForTitle() : layer->init());
}

bool PauseLayer::init() {
    titleVariant_ = false;
    static const Layout inGame{"Paused",
                               {{"Restart", &PauseLayer::resetTouched},
                                {"Select Difficulty", &PauseLayer::selectTouched},
                                {"Resume", &PauseLayer::resumeTouched}},
                               2.2f,
                               {"Rate", &PauseLayer::rateTouched},
                               true,
                               1.f,
                               0.75f,
                               "BGM_Game.mp3"};
    if (!build(inGame)) return false;
    SystemHelper::FireBaseManager::LogEvent("Setting_OnEnter");
    return true;
}

bool PauseLayer::initForTitle() {
    titleVariant_ = true;
    // "RATE US!" is tied to policyTouched, which opens the store page in place of the native
    // review that the in-game "Rate" button asks for.
    static const Layout settings{"Setting",
                                 {{"RATE US!", &PauseLayer::policyTouched}, {"Close", &PauseLayer::resumeTouched}},
                                 1.85f,
                                 {"Ranking", &PauseLayer::rankTouched},
                                 false,
                                 1.25f,
                                 0.85f,
                                 "BGM_Title.mp3"};
    if (!build(settings)) return false;
    // The three-text form sends nothing to the host.
    SystemHelper::FireBaseManager::LogEvent("Title", "Settings", "OnEnter");
    return true;
}

// Positions hang on one another: the column is placed from the frame, the row from the column and
// the sliders from the row, so the order of these blocks matters.
bool PauseLayer::build(const Layout& layout) {
    if (!engine::Node::init()) return false;
    const engine::Size visible = visibleSize();
    swallowAllTouches(this);
    // The back key is Resume / Close; in a game the pause key resumes too.
    auto resume = [this] {
        // A null sender is fine here, as resumeTouched does not look at it.
        resumeTouched(nullptr);
        return true;
    };
    // Kept so that resumeTouched can switch the listener off before the overlay is gone.
    backKey_ = titleVariant_ ? BackKey::onBack(this, resume)
                             : BackKey::onKeys(this, {engine::KeyCode::Escape, engine::KeyCode::P}, resume);
    setContentSize(visible);
    // resumeTouched scales the overlay, and the middle anchor makes it grow from the screen's
    // centre.
    setAnchorPoint({0.5f, 0.5f});
    // Lets the fade in resumeTouched reach the children; the two menus below need the same setting
    // to pass it on to their buttons.
    setCascadeOpacityEnabled(true);

    // Three screens wide and high, starting one screen to the left and below, which leaves a spare
    // screen on each side: at a width of 640 it spans -640 to 1280.
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), visible.width * 3, visible.height * 3);
    dim->setPosition(-visible.width, -visible.height);
    // kDim and kFrame are both 0, so only the order of adding puts the frame above the dimming.
    addChild(dim, kDim, kDim);
    engine::Sprite* frame = frameSprite("popup_frame.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(frame, kFrame, kFrame);
    // Read after the frame is placed, since the box is in the overlay's coordinates and the
    // heading and column are measured from its edges.
    const engine::Rect frameBox = frame->getBoundingBox();

    engine::Label* heading = ttfLabel(layout.heading, kTextFont, 30);
    heading->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2), 0);
    heading->setPosition(visible.width * 0.5f, frameBox.getMaxY() - heading->getContentSize().height * 0.9f);
    addChild(heading, kHeading, kHeading);

    auto* column = engine::Menu::create();
    for (const LongButton& button : layout.longButtons) column->addChild(longButton(button.text, button.handler));
    column->alignItemsVerticallyWithPadding(0);
    column->setCascadeOpacityEnabled(true);
    // The long buttons share one picture, so the first gives the height for all. front() needs at
    // least one button in the layout.
    const float longHeight = column->getChildren().front()->getContentSize().height;
    // The column is centred on this point: three buttons at 2.2 reach down to 0.7 button heights
    // above the frame's bottom, two at 1.85 to 0.85.
    column->setPosition(visible.width * 0.5f, frameBox.getMinY() + layout.columnAboveFrame * longHeight);
    addChild(column, kLongButtons, kLongButtons);

    engine::MenuItemToggle* sound = switchButton("Sound On", "Sound Off", kShortLabelSize, UserData::isMusicPlay(),
                                                 &PauseLayer::soundTouched);
    engine::MenuItemToggle* vibrate = switchButton("Vibrate On", "Vibrate Off", kVibrateLabelSize,
                                                   UserData::isUseVibrator(), &PauseLayer::vibratorTouched);
    engine::MenuItemSprite* third =
        shortButton(layout.thirdShortButton.text, kShortLabelSize, layout.thirdShortButton.handler);
    auto* row = engine::Menu::create(sound, vibrate, third);
    row->alignItemsHorizontallyWithPadding(1);
    row->setCascadeOpacityEnabled(true);
    const float switchHeight = sound->getContentSize().height;
    // In a game the column of three reaches 1.5 button heights above its centre, so adding half
    // the third button's height sets the row directly on top of it.
    const float rowY = layout.rowOnRateButton
                           ? column->getPositionY() + 1.5f * longHeight + 0.5f * third->getContentSize().height
                           : column->getPositionY() + 0.55f * longHeight + switchHeight;
    row->setPosition(visible.width * 0.5f, rowY);
    addChild(row, kShortButtons, kShortButtons);

    SoundManager* soundManager = SoundManager::getInstance();
    const float soundY = rowY + layout.soundSliderAboveRow * switchHeight;
    addSlider("Sound", kSoundSlider, soundManager->getSoundVolume(), soundY);
    addSlider("Music", kMusicSlider, soundManager->getMusicVolume(), soundY + layout.musicSliderAboveSound * switchHeight);
    return true;
}

engine::MenuItemSprite* PauseLayer::longButton(const char* text, void (PauseLayer::*handler)(engine::Ref*)) {
    engine::MenuItemSprite* button =
        frameButton("setting_long_btn.png", [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    addButtonLabel(button, text, kLongLabelSize);
    return button;
}

engine::MenuItemSprite* PauseLayer::shortButton(const char* text, float size,
                                                void (PauseLayer::*handler)(engine::Ref*)) {
    engine::MenuItemSprite* button =
        frameButton("setting_short_btn.png", [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    addButtonLabel(button, text, size);
    return button;
}

engine::MenuItemToggle* PauseLayer::switchButton(const char* onText, const char* offText, float size, bool on,
                                                 void (PauseLayer::*handler)(engine::Ref*)) {
    // The inner items have no callback of their own; the toggle around them reports the tap.
    engine::MenuItemSprite* onItem = frameButton("setting_short_btn.png", nullptr);
    addButtonLabel(onItem, onText, size);
    engine::MenuItemSprite* offItem = frameButton("setting_short_btn.png", nullptr);
    addButtonLabel(offItem, offText, size);
    auto* toggle = engine::MenuItemToggle::createWithCallback(
        [this, handler](engine::Ref* sender) { (this->*handler)(sender); }, onItem, offItem);
    toggle->setSelectedIndex(on ? kSwitchOn : kSwitchOff);
    return toggle;
}

engine::ControlSlider* PauseLayer::addSlider(const char* text, int tag, float volume, float y) {
    engine::ControlSlider* slider =
        engine::ControlSlider::create(frameSprite("setting_slider_bar.png"), frameSprite("setting_slider_bar.png"),
                                      frameSprite("setting_slider_thump.png"));
    if (slider == nullptr) return nullptr;
    // The stored volume as a whole percent; set before listening, so opening the overlay stores nothing.
    slider->setValue(static_cast<float>(static_cast<int>(volume * 100.f)));
    slider->addTargetWithActionForControlEvents(
        [this](engine::Ref* sender, engine::ControlSlider::EventType event) { sliderCallBack(sender, event); });

    engine::Label* label = ttfLabel(text, kTextFont, kSliderLabelSize);
    // White on the frame's light paper needs an edge to be read.
    label->enableOutline(engine::Color4B::BLACK, 1);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setAnchorPoint({0.5f, 0.5f});
    // In the slider's own coordinates, as the label is its child: centred 0.8 of its width left of
    // the bar, the text ends 0.3 of its width before the bar starts.
    label->setPosition(-0.8f * label->getContentSize().width, slider->getContentSize().height);
    slider->addChild(label);

    slider->setPosition(visibleSize().width * 0.56f, y);
    // The tag is also how sliderCallBack tells the two sliders apart.
    addChild(slider, tag, tag);
    return slider;
}

void PauseLayer::sliderCallBack(engine::Ref* sender, engine::ControlSlider::EventType) {
    auto* slider = dynamic_cast<engine::ControlSlider*>(sender);
    if (slider == nullptr) return;
    // Volumes move in whole percents.
    const float volume = static_cast<float>(static_cast<int>(slider->getValue())) / 100.f;
    // A slider not tagged as music sets the effects volume. The fraction of a percent is cut off,
    // not rounded: 42.7 gives 0.42.
    if (slider->getTag() == kMusicSlider)
        SoundManager::getInstance()->setMusicVolume(volume);
    else
        SoundManager::getInstance()->setSoundVolume(volume);
}

void PauseLayer::soundTouched(engine::Ref* sender) {
    playButtonSound();
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (toggle == nullptr) return;
    // The index is read as the state the tap has just chosen, so kSwitchOn means turned on now.
    if (toggle->getSelectedIndex() == kSwitchOn) {
        UserData::setIsplayMusic(true);
        SoundManager::getInstance()->playMusic(titleVariant_ ? "BGM_Title.mp3" : "BGM_Game.mp3");
    } else {
        UserData::setIsplayMusic(false);
        SoundManager::getInstance()->stopAllMusics();
    }
}

void PauseLayer::vibratorTouched(engine::Ref* sender) {
    playButtonSound();
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (toggle == nullptr) return;
    if (toggle->getSelectedIndex() == kSwitchOn) {
        UserData::setUseVibrator(true);
        SystemHelper::Vibrator::makeVibrateNormal();
    } else {
        UserData::setUseVibrator(false);
    }
}

void PauseLayer::resumeTouched(engine::Ref*) {
    // The overlay is on its way out: its keys go to what is under it from now on.
    if (backKey_ != nullptr) backKey_->setEnabled(false);
    SystemHelper::FireBaseManager::LogEvent("Settings_resumeTouched");
    playButtonSound();
    // Sent at once and in both forms, so a listener can act while the overlay is still fading out
    // for 0.25 s.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kResumeEvent);
    // The growth is relative to the current scale. Removal follows the fade in the sequence, so
    // the overlay stays in the scene until it has faded out.
    runAction(engine::Spawn::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.25f, getScale() * 1.5f)),
                                    engine::Sequence::create(engine::FadeOut::create(0.25f), engine::RemoveSelf::create())));
}

void PauseLayer::resetTouched(engine::Ref* sender) {
    // Comes first so that a second tap cannot ask for the scene change again.
    disableSender(sender);
    SystemHelper::FireBaseManager::LogEvent("Settings_restartTouched");
    playButtonSound();
    SceneFlow::go(SceneChange::PauseRestart);
}

void PauseLayer::selectTouched(engine::Ref* sender) {
    disableSender(sender);
    playButtonSound();
    SystemHelper::FireBaseManager::LogEvent("Settings_backToTitleTouched");
    SystemHelper::FireBaseManager::getInstance()->ShowTitleAds();
    // resetTouched makes no such call; only this way out stops the music before changing scene.
    SoundManager::getInstance()->stopAllMusics();
    SceneFlow::go(SceneChange::PauseBackToTitle);
}

void PauseLayer::rateTouched(engine::Ref*) {
    SystemHelper::FireBaseManager::LogEvent("Settings_rateTouched");
    playButtonSound();
    // Unlike resumeTouched, this leaves the overlay open, and so do policyTouched and rankTouched.
    SystemHelper::SocialManager::showNativeReview();
}

void PauseLayer::policyTouched(engine::Ref*) {
    SystemHelper::FireBaseManager::LogEvent("Settings_policyTouched");
    playButtonSound();
    engine::Platform::openURL(ServiceConfig::kStorePageUrl);
}

void PauseLayer::rankTouched(engine::Ref*) {
    SystemHelper::FireBaseManager::LogEvent("Settings_rankTouched");
    playButtonSound();
    SystemHelper::SocialManager::showLeaderBoardService();
}
