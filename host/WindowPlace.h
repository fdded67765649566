#pragma once
// The window's size and place, kept in the game's store between runs (the desktop's own keys, next to the
// game's settings).

#include <optional>

#include "engine/Window.h"

namespace engine {
class KeyValueStore;
}

namespace host {

struct WindowPlaceKeys {
    static constexpr const char* kX = "desktop_window_x";
    static constexpr const char* kY = "desktop_window_y";
    static constexpr const char* kWidth = "desktop_window_width";
    static constexpr const char* kHeight = "desktop_window_height";
    static constexpr const char* kMaximized = "desktop_window_maximized";
};

// The kept placement; none when the store has none (or only part of one).
std::optional<engine::WindowPlacement> loadWindowPlace(engine::KeyValueStore& store);
void saveWindowPlace(engine::KeyValueStore& store, const engine::WindowPlacement& place);

}  // namespace host
