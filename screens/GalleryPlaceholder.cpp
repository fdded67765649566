/*
 * Puts up a dimmed panel with a message and one button, and removes itself when that button or the
 * back key is used. Both ways end in closeTouched, and the button's enabled state guards the back
 * key against closing twice.
 */
#include "screens/GalleryPlaceholder.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "screens/BackKey.h"
#include "screens/ScreenKit.h"

using namespace ScreenKit;

GalleryPlaceholder* GalleryPlaceholder::create() {
    auto* node = new GalleryPlaceholder();
    return engine::createdOrNull(node, node->init());
}

bool GalleryPlaceholder::init() {
    if (!engine::Node::init()) return false;
    const engine::Size visible = visibleSize();
    setContentSize(visible);
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    swallowAllTouches(this);
    engine::log("screens", "the fossil collection is not built yet; showing its placeholder");

    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), visible.width * 3, visible.height * 3));
    // The backdrop is reached as the last child, so nothing may be added between these two lines.
    // Like its triple size, the shift by one screen makes it cover the surroundings on every side.
    getChildren().back()->setPosition(-visible.width, -visible.height);

    engine::Sprite* frame = frameSprite("popup_frame.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(frame);

    engine::Label* text = ttfLabel("Fossil collection\ncoming soon", kTextFont, 24);
    text->setAlignment(engine::TextHAlignment::CENTER);
    // White with a dark edge, like the other texts written straight on the wooden frame.
    text->setTextColor(engine::Color4B::WHITE);
    text->enableOutline(engine::Color4B::BLACK, 1);
    text->setPosition(visible.width * 0.5f, visible.height * 0.56f);
    addChild(text);

    engine::MenuItemSprite* close = frameButton("setting_long_btn.png", [this](engine::Ref* sender) { closeTouched(sender); });
    addButtonLabel(close, "Close", 15.75f);
    auto* menu = engine::Menu::create(close);
    menu->setPosition(visible.width * 0.5f, visible.height * 0.38f);
    addChild(menu);
    BackKey::onBack(this, [this, close] {
        // False while the button is disabled, meaning the panel is already closing and this key
        // press was not used here.
        if (!close->isEnabled()) return false;
        closeTouched(close);
        return true;
    });
    return true;
}

void GalleryPlaceholder::closeTouched(engine::Ref* sender) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);  // removed next frame
    playButtonSound();
    // Removal goes through an action because this method may be running inside the button's own
    // callback; removing the panel directly could destroy the button before that callback returns.
    runAction(engine::RemoveSelf::create());
}
