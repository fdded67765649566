/*
 * Tracks the positions of a touch and creates listeners, which come back autoreleased, so the
 * caller must add or retain them before the pool lets them go.
 */
#include "engine/Events.h"

namespace engine {

void Touch::setTouchInfo(int id, Vec2 location, bool starting) {
    id_ = id;
    if (starting) {
        start_ = previous_ = location_ = location;
    } else {
        // The old position is saved before it is overwritten: x values 10, 12 and 15 leave start
        // 10, previous 12 and current 15.
        previous_ = location_;
        location_ = location;
    }
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom();
    listener->name_ = eventName;
    listener->callback_ = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace engine
