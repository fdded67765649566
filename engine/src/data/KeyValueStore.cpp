/*
 * Keeps typed values by key in one SQLite table, each row holding a one-letter type tag beside its
 * value. Opening tries the file first, moves an unreadable one aside and starts afresh, and falls
 * back to an in-memory database if that fails too, so callers use the same methods either way.
 * Bool, int and string writes share writeRow and most reads share readRow, while floats have their
 * own path that stores their bit pattern. The shared instance lives behind instanceMutex, and a
 * process-wide counter lets callers notice changes.
 */
#include "engine/KeyValueStore.h"

#include <atomic>

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Type tags stored beside each value.
constexpr char kBool = 'b';
constexpr char kInt = 'i';
constexpr char kFloat = 'f';
constexpr char kString = 's';

// Guards creation and replacement of the shared instance, not the calls made through the pointer
// that getInstance hands out.
std::mutex instanceMutex;
std::unique_ptr<KeyValueStore> instance;

// A prepared statement that finalizes itself.
class Statement {
public:
    // SQL that fails to compile leaves stmt_ null, which operator bool reports; finalizing null is
    // a harmless no-op.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // Copying is forbidden because two owners would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs a single-row pragma and returns its first column as text ("" on failure).
std::string pragmaText(sqlite3* db, const char* sql) {
    Statement st(db, sql);
    if (!st || sqlite3_step(st.get()) != SQLITE_ROW) return "";
    const unsigned char* text = sqlite3_column_text(st.get(), 0);
    // The text belongs to the statement, so it is copied into the returned string before st is
    // finalized.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Floats are stored as the integer value of their 32 bits: 1.0f is 0x3F800000, stored as
// 1065353216. Going through uint32_t keeps negative floats positive in the column, so -1.0f is
// 3212836864.
float floatFromBits(sqlite3_int64 bits) { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
sqlite3_int64 bitsFromFloat(float f) { return static_cast<sqlite3_int64>(std::bit_cast<uint32_t>(f)); }

std::string datedSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// JSON has no NaN or infinity, so those become null. to_chars without a precision writes the
// shortest text that reads back as the same float, so 0.1f gives "0.1" rather than the longer
// digits of its double value.
std::string jsonFloat(float f) {
    if (!std::isfinite(f)) return "null";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    return std::string(buffer, result.ptr);
}

// Reads the (type, value) columns starting at `column` of the current row.
void decodeRow(sqlite3_stmt* st, int column, char& type, Value& value) {
    const unsigned char* tag = sqlite3_column_text(st, column);
    type = tag ? static_cast<char>(tag[0]) : kString;
    switch (type) {
        case kBool: value = Value(sqlite3_column_int64(st, column + 1) != 0); break;
        case kInt: value = Value(static_cast<int>(sqlite3_column_int64(st, column + 1))); break;
        case kFloat: value = Value(floatFromBits(sqlite3_column_int64(st, column + 1))); break;
        // A missing or unknown tag is read as a string, and type is rewritten to match, so callers
        // that switch on it, such as toJson, treat the value as text.
        default: {
            const unsigned char* text = sqlite3_column_text(st, column + 1);
            // Asked for after sqlite3_column_text, so the length is that of the UTF-8 text; using
            // it keeps any embedded zero bytes.
            int length = sqlite3_column_bytes(st, column + 1);
            value = Value(text ? std::string(reinterpret_cast<const char*>(text), length) : std::string());
            type = kString;
        }
    }
}

std::string keyColumn(sqlite3_stmt* st) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st, 0)) : std::string();
}

}  // namespace

namespace {
// Counts across all stores in the process. A caller can remember the number and compare it later
// to see whether cached values may be stale.
std::atomic<uint64_t> changes{0};
}

uint64_t KeyValueStore::changeCount() { return changes.load(); }

// Opens the store on first use, so the writable path and application name must be set in FileUtils
// before then. The returned pointer stays owned by instance.
KeyValueStore* KeyValueStore::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = open(FileUtils::getInstance()->getWritablePath() + "store.sqlite");
    return instance.get();
}

// Destroys the shared store, so pointers obtained from getInstance earlier must no longer be used.
// The next getInstance call opens it again at whatever writable path is then current.
void KeyValueStore::resetInstance() {
    std::lock_guard lock(instanceMutex);
    instance.reset();
    ++changes;
}

// Falls back to memory when the file cannot be used, so the caller gets a store object in both
// cases.
std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    if (!store->openFile()) store->openInMemory();
    ++changes;
    return store;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() { sqlite3_close_v2(db_); }

// Makes at most two attempts: if the first finds an unreadable file, moveAside clears the path and
// the second creates a fresh one. If the move failed, the second attempt meets the same file again
// and gives up. On false, db_ is null and ready for openInMemory.
bool KeyValueStore::openFile() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            log("engine", "cannot open the key-value store %s: %s; keeping values in memory only", path_.c_str(),
                db_ ? sqlite3_errmsg(db_) : "out of memory");
            // SQLite can hand back a handle even when opening fails, and that handle must still be
            // closed.
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return false;
        }
        // Waits up to five seconds for another connection's lock before reporting the database as
        // busy.
        sqlite3_busy_timeout(db_, 5000);
        if (prepareSchema()) {
            persistent_ = true;
            return true;
        }
        // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266
        // & 0xff is 10, SQLITE_IOERR. That is not in the list below, so a disk error or a lock
        // leaves the file where it is.
        int code = sqlite3_extended_errcode(db_) & 0xff;
        bool unreadable = code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_OK ||
                          code == SQLITE_ERROR || code == SQLITE_FORMAT;
        // Copied before closing, since the message belongs to the connection.
        std::string reason = sqlite3_errmsg(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!unreadable || attempt == 1) {
            log("engine", "cannot use the key-value store %s: %s; keeping values in memory only", path_.c_str(),
                reason.c_str());
            return false;
        }
        moveAside();
    }
    return false;
}

void KeyValueStore::openInMemory() {
    // With this false, flush does nothing; the values vanish when the store is destroyed.
    persistent_ = false;
    sqlite3_open(":memory:", &db_);
    execute(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
}

bool KeyValueStore::prepareSchema() {
    // WAL with FULL sync: a commit is on disk when set*() returns, and the main file is only ever
    // rewritten from a complete log, so a torn write can never reach values stored before it.
    if (pragmaText(db_, "PRAGMA journal_mode=WAL") != "wal") return false;
    if (!execute(db_, "PRAGMA synchronous=FULL")) return false;
    if (!execute(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"))
        return false;
    // Reads through the database looking for damage, so opening takes longer as the store grows.
    if (pragmaText(db_, "PRAGMA quick_check") != "ok") return false;
    // Compiling the query is enough to check that the columns exist, so it is never stepped. The
    // CREATE above cannot tell, as it accepts an existing kv table of any shape.
    Statement probe(db_, "SELECT key, type, value FROM kv LIMIT 0");  // someone else's "kv" table fails here
    return static_cast<bool>(probe);
}

// Call only with the connection closed, as openFile does.
void KeyValueStore::moveAside() {
    std::string base = path_ + ".corrupt-" + datedSuffix();
    std::string target = base;
    std::error_code ec;
    // A second file set aside within the same second gets "-2", the next "-3", so earlier copies
    // are not overwritten.
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        log("engine", "the key-value store %s cannot be read and cannot be moved aside (%s)", path_.c_str(),
            ec.message().c_str());
        return;
    }
    std::error_code ignored;
    // The log may hold commits not yet in the main file, and SQLite finds it by name, so it moves
    // under the matching new name. The -shm file is only an index that can be rebuilt from the
    // log.
    if (fs::exists(path_ + "-wal", ignored)) fs::rename(path_ + "-wal", target + "-wal", ignored);
    fs::remove(path_ + "-shm", ignored);
    log("engine", "the key-value store %s could not be read; moved it to %s and starting from defaults",
        path_.c_str(), target.c_str());
}

// Returns false both for an absent key and for a failed query, leaving type and value untouched,
// so callers must not use them then.
bool KeyValueStore::readRow(const std::string& key, char& type, Value& value) {
    Statement st(db_, "SELECT type, value FROM kv WHERE key = ?1");
    if (!st) return false;
    sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return false;
    decodeRow(st.get(), 0, type, value);
    return true;
}

// Inserts the row or replaces both its type and value, so a key may change type. Floats must go
// through setFloatForKey: here they would be stored as text, while decodeRow expects a bit
// pattern.
void KeyValueStore::writeRow(const std::string& key, char type, const Value& value) {
    // Counted before the write is tried, so the number can rise even if the statement then fails.
    ++changes;
    Statement st(db_, "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (!st) {
        log("engine", "key-value store: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        return;
    }
    const char tag[2] = {type, 0};
    sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, tag, 1, SQLITE_TRANSIENT);
    switch (type) {
        case kBool: sqlite3_bind_int64(st.get(), 3, value.asBool() ? 1 : 0); break;
        case kInt: sqlite3_bind_int64(st.get(), 3, value.asInt()); break;
        default: {
            const std::string text = value.asString();
            sqlite3_bind_text(st.get(), 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        log("engine", "key-value store: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    char type;
    Value v;
    return readRow(key, type, v) ? v.asBool() : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    char type;
    Value v;
    return readRow(key, type, v) ? v.asInt() : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    // Read the bits directly: a round trip through double would quiet a signalling NaN.
    Statement st(db_, "SELECT type, value FROM kv WHERE key = ?1");
    if (!st) return defaultValue;
    sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return defaultValue;
    const unsigned char* tag = sqlite3_column_text(st.get(), 0);
    if (tag && tag[0] == kFloat) return floatFromBits(sqlite3_column_int64(st.get(), 1));
    // Another type is stored under this key. Resetting ends this read before readRow runs its own
    // query and Value converts the result.
    sqlite3_reset(st.get());
    char type;
    Value v;
    return readRow(key, type, v) ? v.asFloat() : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    char type;
    Value v;
    return readRow(key, type, v) ? v.asString() : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { writeRow(key, kBool, Value(value)); }
void KeyValueStore::setIntegerForKey(const std::string& key, int value) { writeRow(key, kInt, Value(value)); }
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    writeRow(key, kString, Value(value));
}

// Binds the bits as an integer because SQLite turns a NaN bound as a double into NULL; this way
// each float comes back exactly.
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    Statement st(db_, "INSERT INTO kv(key, type, value) VALUES(?1, 'f', ?2) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (st) {
        sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st.get(), 2, bitsFromFloat(value));
    }
    if (!st || sqlite3_step(st.get()) != SQLITE_DONE)
        log("engine", "key-value store: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
}

bool KeyValueStore::hasKey(const std::string& key) {
    char type;
    Value v;
    return readRow(key, type, v);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    ++changes;
    Statement st(db_, "DELETE FROM kv WHERE key = ?1");
    if (!st) return;
    sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(st.get());
}

void KeyValueStore::flush() {
    // A passive checkpoint copies what it can from the log into the main file without waiting for
    // other readers or writers. Commits are already in the log, so durability does not depend on
    // this call.
    if (persistent_) execute(db_, "PRAGMA wal_checkpoint(PASSIVE)");
}

ValueMap KeyValueStore::toValueMap() {
    ValueMap all;
    Statement st(db_, "SELECT key, type, value FROM kv");
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
        char type;
        Value v;
        // Decoding starts at column 1 because the key occupies column 0.
        decodeRow(st.get(), 1, type, v);
        all[keyColumn(st.get())] = std::move(v);
    }
    return all;
}

std::string KeyValueStore::toJson() {
    // The query promises no row order, so the map sorts by key and equal contents give equal text,
    // for example {"coins": 5, "muted": true}. An empty store gives {}.
    std::map<std::string, std::string> sorted;  // key -> JSON rendering of its value
    Statement st(db_, "SELECT key, type, value FROM kv");
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
        char type;
        Value v;
        decodeRow(st.get(), 1, type, v);
        std::string rendered;
        switch (type) {
            case kBool: rendered = v.asBool() ? "true" : "false"; break;
            case kInt: rendered = v.asString(); break;
            // Takes the stored bits straight from the value column instead of going through Value.
            case kFloat: rendered = jsonFloat(floatFromBits(sqlite3_column_int64(st.get(), 2))); break;
            default: rendered = jsonQuote(v.asString());
        }
        sorted[keyColumn(st.get())] = std::move(rendered);
    }
    std::string out = "{";
    for (const auto& [key, rendered] : sorted) {
        // A size above 1 means an entry already follows the opening brace.
        if (out.size() > 1) out += ", ";
        out += jsonQuote(key);
        out += ": " + rendered;
    }
    return out + "}";
}

}  // namespace engine
