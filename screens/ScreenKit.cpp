#include "screens/ScreenKit.h"

#include <algorithm>

#include "app/MenuCreator.h"
#include "app/RKMachine.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "services/SoundManager.h"

namespace ScreenKit {

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

float cappedScale() { return std::min(RKMachine::getDeviceScale(), 1.f); }

engine::Size iconArea() {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame("btn_size.png");
    if (frame == nullptr) return {};
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrame(frame);
    return probe != nullptr ? probe->getContentSize() : engine::Size();
}

engine::Sprite* frameSprite(const std::string& frameName) {
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName) != nullptr) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    }
    return engine::Sprite::create();
}

engine::Sprite* fileSprite(const std::string& file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::log("screens", "missing picture: %s", file.c_str());
    return engine::Sprite::create();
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

void swallowAllTouches(engine::Node* node) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void fitToWidth(engine::Node* node, float maxWidth) {
    const float width = node->getBoundingBox().size.width;
    if (width > maxWidth && width > 0.f) node->setScale(node->getScale() * maxWidth / width);
}

engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect local(engine::Vec2(), node->getContentSize());
    return node->getNodeToWorldTransform().applyToRect(local);
}

void playButtonSound() { SoundManager::getInstance()->playEffect(kButtonSound); }

void disableSender(engine::Ref* sender) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
}

}  // namespace ScreenKit
