#pragma once
// The one way the game builds its picture buttons: pictures by sprite-frame name, the pressed (and disabled)
// look being its picture tinted grey.

#include <string>

#include "engine/MenuItem.h"

class MenuCreator {
public:
    MenuCreator() = delete;

    // A missing frame gives what the engine gives for it: an item without that picture.
    static engine::MenuItemSprite* createMenuItemSprite(const std::string& normalFrame, const std::string& pressedFrame,
                                                        const engine::MenuItem::Callback& callback);
    static engine::MenuItemSprite* createMenuItemSprite(const std::string& normalFrame, const std::string& pressedFrame,
                                                        const std::string& disabledFrame,
                                                        const engine::MenuItem::Callback& callback);
};
