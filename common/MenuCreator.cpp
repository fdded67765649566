/*
 * Turns sprite-frame names into picture buttons. The normal picture keeps its own colours, the
 * other states go through one tinting helper, and both overloads then hand the sprites and the
 * callback to the engine's menu item.
 */
#include "common/MenuCreator.h"

#include "engine/Sprite.h"

namespace {

engine::Sprite* greyedSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    // A lookup that yields no sprite passes null on to the caller, so the tint has to be skipped
    // then.
    if (sprite != nullptr) sprite->setColor(engine::Color3B::GRAY);
    return sprite;
}

}  // namespace

engine::MenuItemSprite* MenuCreator::createMenuItemSprite(const std::string& normalFrame,
                                                          const std::string& pressedFrame,
                                                          engine::MenuItem::Callback callback) {
    // No disabled picture is given here; a button that needs one goes through the overload with a
    // third frame name.
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normalFrame),
                                          greyedSprite(pressedFrame), nullptr, std::move(callback));
}

engine::MenuItemSprite* MenuCreator::createMenuItemSprite(const std::string& normalFrame,
                                                          const std::string& pressedFrame,
                                                          const std::string& disabledFrame,
                                                          engine::MenuItem::Callback callback) {
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normalFrame),
                                          greyedSprite(pressedFrame), greyedSprite(disabledFrame),
                                          std::move(callback));
}
