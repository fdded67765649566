#include "services/StoredSwitch.h"

#include "engine/KeyValueStore.h"

bool StoredSwitch::isOn() {
    if (known_ && readAt_ == engine::KeyValueStore::changeCount()) return on_;
    on_ = read_();
    readAt_ = engine::KeyValueStore::changeCount();  // after the read, which may have opened the store
    known_ = true;
    return on_;
}
