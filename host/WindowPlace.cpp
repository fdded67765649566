/*
 * Keeps a window placement in the key-value store and reads it back. Both directions refuse a
 * width or height that is not positive, so saving such a placement leaves the earlier one
 * untouched.
 */
#include "host/WindowPlace.h"

#include "engine/KeyValueStore.h"

namespace host {

std::optional<engine::WindowPlacement> loadWindowPlace(engine::KeyValueStore& store) {
    using K = WindowPlaceKeys;
    // The maximized key is not asked for here: a store without it still gives a placement, read as
    // not maximized.
    for (const char* key : {K::kX, K::kY, K::kWidth, K::kHeight}) {
        if (!store.hasKey(key)) return std::nullopt;
    }
    engine::WindowPlacement place;
    place.x = store.getIntegerForKey(K::kX);
    place.y = store.getIntegerForKey(K::kY);
    place.width = store.getIntegerForKey(K::kWidth);
    place.height = store.getIntegerForKey(K::kHeight);
    place.maximized = store.getBoolForKey(K::kMaximized, false);
    if (place.width <= 0 || place.height <= 0) return std::nullopt;
    return place;
}

void saveWindowPlace(engine::KeyValueStore& store, const engine::WindowPlacement& place) {
    if (place.width <= 0 || place.height <= 0) return;
    using K = WindowPlaceKeys;
    store.setIntegerForKey(K::kX, place.x);
    store.setIntegerForKey(K::kY, place.y);
    store.setIntegerForKey(K::kWidth, place.width);
    store.setIntegerForKey(K::kHeight, place.height);
    store.setBoolForKey(K::kMaximized, place.maximized);
}

}  // namespace host
