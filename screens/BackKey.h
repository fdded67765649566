#pragma once
// The phone's back key (Escape on the desktop) and the pause key, answered by whatever is on top: the overlay
// drawn last takes the key first, so the screen under an open overlay never sees it. Each screen and overlay
// says what its back key does where it is built.

#include <functional>
#include <initializer_list>

#include "engine/Events.h"

namespace engine {
class Node;
}

namespace BackKey {

// Runs `action` when one of `keys` is pressed while `node` is running and not paused, and takes the key (nothing
// below sees it). `action` returns false when it has nothing to do now (a button not shown yet, an overlay
// already closing): the key then goes on to what lies below.
engine::EventListenerKeyboard* onKeys(engine::Node* node, std::initializer_list<engine::KeyCode> keys,
                                      std::function<bool()> action);

// The back key alone.
engine::EventListenerKeyboard* onBack(engine::Node* node, std::function<bool()> action);

}  // namespace BackKey
