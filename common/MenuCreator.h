#pragma once
// The builder of every picture button: frames from the sprite-frame cache, the pressed (and disabled) look
// being its picture tinted grey. Most callers pass the same frame for both states.

#include <string>

#include "engine/MenuItem.h"

class MenuCreator {
public:
    MenuCreator() = delete;

    static engine::MenuItemSprite* createMenuItemSprite(const std::string& normalFrame, const std::string& pressedFrame,
                                                        engine::MenuItem::Callback callback);
    static engine::MenuItemSprite* createMenuItemSprite(const std::string& normalFrame, const std::string& pressedFrame,
                                                        const std::string& disabledFrame,
                                                        engine::MenuItem::Callback callback);
};
