#pragma once
// The persistent key-value store for settings and progress.
//
// One SQLite file (<writable path>/store.sqlite) in WAL mode with synchronous=FULL: every set is its own
// committed transaction whose log record reaches the disk before the call returns, so a value survives a kill,
// a crash or a power cut from the moment its set returned, and a write cut short leaves the earlier contents
// intact. flush() is therefore never needed for safety; it folds the log back into the main file.
//
// A file that cannot be read as a store (corrupt, not a database, someone else's tables) is renamed to
// "<file>.corrupt-YYYYMMDD-HHMMSS", one log line says so, and the store starts empty: nothing is overwritten.
//
// Each value keeps the type it was written with; reading it as another type converts it the way Value does.
// Floats are kept as their 32-bit pattern, so every float (NaN and -0 included) reads back bit for bit.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Value.h"

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    // The process-wide store, opened on first use in FileUtils' writable path.
    static KeyValueStore* getInstance();
    // Closes the process-wide store; the next getInstance() opens it again, as a new process would.
    static void resetInstance();
    // Grows with every change to any store (a write, a deletion, a store opened or closed): a value read from
    // a store is still what the store holds while this count stays the same.
    static uint64_t changeCount();
    // A store on a file of its own (tests, tools). Never null: a store that cannot be opened works in memory.
    static std::unique_ptr<KeyValueStore> open(const std::string& path);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    void flush();

    // Every stored value with its own type (floats as doubles of the same value).
    ValueMap toValueMap();
    // The whole store as one JSON object, keys sorted.
    std::string toJson();

    const std::string& getPath() const { return path_; }
    // False when the file could not be opened and the store only lives in memory.
    bool isPersistent() const { return persistent_; }

private:
    explicit KeyValueStore(std::string path);
    bool openFile();
    void openInMemory();
    bool prepareSchema();
    void moveAside();
    bool readRow(const std::string& key, char& type, Value& value);
    void writeRow(const std::string& key, char type, const Value& value);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
};

}  // namespace engine
