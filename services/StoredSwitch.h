#pragma once
// An on/off setting that lives in the store, read once and kept: effects and vibrations ask for it many times
// a second, and a store read is an SQLite query. The kept value is read again only after the store changed.

#include <cstdint>

class StoredSwitch {
public:
    explicit StoredSwitch(bool (*read)()) : read_(read) {}
    bool isOn();

private:
    bool (*read_)();
    bool on_ = false;
    bool known_ = false;
    uint64_t readAt_ = 0;  // the store's change count when it was read
};
