/*
 * Builds a popup that asks for a rating, with a pulsing rate button and a close button that shows
 * only after kCloseButtonDelay. createRatePopup allocates it and initRatePopup fills it. Both
 * buttons and the back key end in playCloseAnimation, which removes the popup. Only the rate path
 * clears the should-show flag in GameManager; closing leaves that flag as it was.
 */
#include "screens/PopupCreator.h"

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Menu.h"
#include "screens/BackKey.h"
#include "screens/ScreenKit.h"
#include "services/SocialManager.h"
#include "state/GameManager.h"

using namespace ScreenKit;

namespace {

// Both states of the button are the picture itself: these buttons have no greyed look.
engine::MenuItemSprite* fileButton(const char* file, engine::MenuItem::Callback callback) {
    // Two sprites are made from one file because a node can have only one parent.
    return engine::MenuItemSprite::create(fileSprite(file), fileSprite(file), nullptr, std::move(callback));
}

}  // namespace

PopupCreator* PopupCreator::createRatePopup() {
    auto* popup = new PopupCreator();
    return engine::createdOrNull(popup, popup->initRatePopup());
}

bool PopupCreator::initRatePopup() {
    if (!engine::Node::init()) return false;
    swallowAllTouches(this);
    const engine::Size visible = visibleSize();
    setContentSize(visible);
    setAnchorPoint({0.5f, 0.5f});

    engine::Sprite* background = fileSprite("rateUs.png");
    background->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(background);

    engine::MenuItemSprite* rate = fileButton("rateUs_yes.png", [this](engine::Ref* sender) { rateTouched(sender); });
    rate->setScale(0.75f);
    // The targets are absolute, so the first pulse leaves the 0.75 set above for good; one round
    // takes 0.7 s.
    rate->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f), engine::DelayTime::create(0.3f))));

    engine::MenuItemSprite* close = fileButton("rateUs_no.png", [this](engine::Ref*) { closePopup(); });
    close->setScale(0.6f);
    close->setVisible(false);
    close->runAction(engine::Sequence::create(engine::DelayTime::create(kCloseButtonDelay), engine::Show::create()));

    auto* menu = engine::Menu::create(rate, close);
    menu->alignItemsHorizontallyWithPadding(50);
    menu->setPosition(visible.width * 0.5f, visible.height * 0.25f);
    addChild(menu);
    // The back key is the close button: not before it shows, and once.
    BackKey::onBack(this, [this, close] {
        if (!close->isVisible() || !close->isEnabled()) return false;
        // From here on the check above refuses further presses while the closing animation runs.
        close->setEnabled(false);
        closePopup();
        return true;
    });
    return true;
}

void PopupCreator::rateTouched(engine::Ref*) {
    playButtonSound();
    SystemHelper::SocialManager::showNativeReview();
    GameManager::getInstance()->SetShouldShowRatePopup(false);
    playCloseAnimation();
}

void PopupCreator::closePopup() { playCloseAnimation(); }

void PopupCreator::playCloseAnimation() {
    // Removal stands last in the sequence, so the popup is taken away only after shrinking for 0.1
    // s.
    runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.1f, 0.8f)),
                                       engine::RemoveSelf::create()));
}
