/*
 * Builds picture buttons from sprite-frame names. The normal picture keeps its own colours, while
 * the pressed and disabled ones pass through a helper that tints them grey, and all go to the
 * engine's menu item together with the callback.
 */
#include "app/MenuCreator.h"

#include "engine/Sprite.h"

namespace {

// Each call makes a new sprite, so the normal picture stays untinted even when both use the same
// frame name. A null sprite is handed on as null.
engine::Sprite* greyed(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (sprite != nullptr) sprite->setColor(engine::Color3B::GRAY);
    return sprite;
}

}  // namespace

engine::MenuItemSprite* MenuCreator::createMenuItemSprite(const std::string& normalFrame,
                                                          const std::string& pressedFrame,
                                                          const engine::MenuItem::Callback& callback) {
    // The null stands for the disabled picture, which this overload does not take.
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normalFrame), greyed(pressedFrame),
                                          nullptr, callback);
}

engine::MenuItemSprite* MenuCreator::createMenuItemSprite(const std::string& normalFrame,
                                                          const std::string& pressedFrame,
                                                          const std::string& disabledFrame,
                                                          const engine::MenuItem::Callback& callback) {
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normalFrame), greyed(pressedFrame),
                                          greyed(disabledFrame), callback);
}
