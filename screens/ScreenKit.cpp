/*
 * Builds and measures the pieces that the menu screens are laid out from. The builders replace a
 * missing frame or font with an empty node, so callers can chain calls on the result without null
 * checks. The title headings are the largest job here: each piece is placed from the measured box
 * of an earlier one, so creation, fitting and placing have to stay in their order. Nothing is
 * stored between calls; sizes and scales are read afresh from the director and RKMachine.
 */
#include "screens/ScreenKit.h"

#include <algorithm>

#include "common/MenuCreator.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "services/SoundManager.h"
#include "state/RKMachine.h"

namespace ScreenKit {

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// A device scale of 1.2 gives 1, one of 0.8 stays 0.8.
float cappedScale() { return std::min(RKMachine::getDeviceScale(), 1.f); }

// Measures the frame through a throwaway sprite. Without the frame the result is a default Size,
// and the texts placed from it lose their offset past the icon.
engine::Size iconArea() {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame("btn_size.png");
    if (frame == nullptr) return {};
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrame(frame);
    return probe != nullptr ? probe->getContentSize() : engine::Size();
}

engine::Label* ttfLabel(const std::string& text, const std::string& font, float size) {
    if (engine::Label* label = engine::Label::createWithTTF(text, font, size)) return label;
    engine::Label* empty = engine::Label::create();
    empty->setString(text);
    return empty;
}

engine::MenuItemSprite* frameButton(const std::string& frameName, engine::MenuItem::Callback callback) {
    // Looked up once here so a missing frame is reported by name.
    engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
    // The callback is handed over without a move because the fallback below may still need it.
    if (engine::MenuItemSprite* item = MenuCreator::createMenuItemSprite(frameName, frameName, callback)) return item;
    return engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create(), std::move(callback));
}

engine::Label* addButtonLabel(engine::Node* button, const std::string& text, float size) {
    engine::Label* label = ttfLabel(text, kTextFont, size);
    label->setTextColor(kButtonText);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setAnchorPoint({0.5f, 0.5f});
    const engine::Size& box = button->getContentSize();
    label->setPosition(box.width * 0.5f, box.height * 0.5f + 2.f);
    button->addChild(label);
    return label;
}

// The listener's priority follows the node's place in the scene graph, so menus drawn above the
// node get a touch before it is swallowed here.
void swallowAllTouches(engine::Node* node) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void fitToWidth(engine::Node* node, float maxWidth) {
    const float width = node->getBoundingBox().size.width;
    // The box already includes the current scale, so that scale is multiplied and not replaced: a
    // node at scale 0.5 drawn 400 wide, with 300 allowed, ends at 0.375.
    if (width > maxWidth && width > 0.f) node->setScale(node->getScale() * maxWidth / width);
}

engine::Rect worldBox(const engine::Node* node) {
    // Uses the unscaled content size from the origin, because the world transform already applies
    // the node's own position and scale; starting from getBoundingBox would apply them twice.
    const engine::Rect local(engine::Vec2(), node->getContentSize());
    return node->getNodeToWorldTransform().applyToRect(local);
}

void playButtonSound() { SoundManager::getInstance()->playEffect(kButtonSound); }

// A null sender or one that is not a menu item fails the cast and nothing happens.
void disableSender(engine::Ref* sender) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
}

void addTitleHeadings(engine::Node* screen, const TitleHeadings& texts, const TitleHeadingTags& tags) {
    const engine::Size visible = visibleSize();
    const float h = RKMachine::getVisibleHeight();

    engine::Label* heading = ttfLabel(texts.heading, kTitleFont, 35);
    heading->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2), 0);
    heading->setAdditionalKerning(texts.headingKerning);
    heading->setPosition(visible.width * 0.5f, h * 0.925f);
    fitToWidth(heading, visible.width - 2 * kScreenMargin);
    screen->addChild(heading, tags.heading, tags.heading);

    engine::Sprite* mascot = frameSprite("turchy.png");
    // The centre at 0.7 of the width leaves a gap of 0.2 widths at the left and puts the right
    // edge at 1.2 widths.
    mascot->setPosition(mascot->getContentSize().width * 0.7f, h * 0.825f);
    screen->addChild(mascot, tags.mascot, tags.mascot);
    const engine::Rect mascotBox = mascot->getBoundingBox();

    engine::Label* modeHeading = ttfLabel(texts.modeHeading, kTitleFont, 30);
    modeHeading->setTextColor(kGold);
    modeHeading->enableOutline(kDarkBrown, 1);
    modeHeading->setPosition(visible.width * texts.modeHeadingX, mascotBox.getMidY() + 6);
    screen->addChild(modeHeading, tags.modeHeading, tags.modeHeading);

    engine::Label* subHeading = ttfLabel(texts.subHeading, kTitleFont, 20);
    subHeading->setAdditionalKerning(texts.subHeadingKerning);
    subHeading->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2), 0);
    // From the mascot's right edge (plus the inset) to the screen's.
    fitToWidth(subHeading, (visible.width - mascotBox.getMaxX() - kScreenMargin) / (1.f + texts.subHeadingInset));
    // Must be read after the fit, since the placing depends on the drawn width. With a 375 wide
    // screen, the mascot ending at 100 and an inset of 0.15, the width is capped at 265 / 1.15 =
    // 230.4; the label then runs from 134.6 to 365, which keeps the margin of 10.
    const engine::Size subSize = subHeading->getBoundingBox().size;
    subHeading->setPosition(mascotBox.getMaxX() + subSize.width * (0.5f + texts.subHeadingInset),
                            modeHeading->getBoundingBox().getMinY() - subSize.height * 0.4f);
    screen->addChild(subHeading, tags.subHeading, tags.subHeading);
    // Centred above the sub-heading only once that is placed from the heading's first position.
    const float middle = subHeading->getBoundingBox().getMidX();
    modeHeading->setPositionX(middle);
    fitToWidth(modeHeading, 2 * (visible.width - middle - kScreenMargin));
}

}  // namespace ScreenKit
