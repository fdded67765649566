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
#include <limits>
#include <mutex>
#include <set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Type tags stored beside each value.
constexpr char kBool = 'b';
constexpr char kInt = 'i';
constexpr char kFloat = 'f';
constexpr char kString = 's';

std::mutex instanceMutex;
std::unique_ptr<KeyValueStore> instance;

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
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
    return text ? reinterpret_cast<const char*>(text) : "";
}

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

std::string keyColumn(sqlite3_stmt* st) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st, 0)) : std::string();
}

// Integers are written as ints; a hand-edited file may hold more. Clamped to an int, logged once a key.
int storedInt(sqlite3_int64 stored, const std::string& key) {
    if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) return int(stored);
    const int clamped = stored < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(key).second)
        log("engine", "key-value store: \"%s\" holds %lld, out of an integer's range; reading %d", key.c_str(),
            static_cast<long long>(stored), clamped);
    return clamped;
}

// Reads the (type, value) columns starting at `column` of the current row, whose key is `key`.
void decodeRow(sqlite3_stmt* st, int column, const std::string& key, char& type, Value& value) {
    const unsigned char* tag = sqlite3_column_text(st, column);
    type = tag ? static_cast<char>(tag[0]) : kString;
    switch (type) {
        case kBool: value = Value(sqlite3_column_int64(st, column + 1) != 0); break;
        case kInt: value = Value(storedInt(sqlite3_column_int64(st, column + 1), key)); break;
        case kFloat: value = Value(floatFromBits(sqlite3_column_int64(st, column + 1))); break;
        default: {
            const unsigned char* text = sqlite3_column_text(st, column + 1);
            int length = sqlite3_column_bytes(st, column + 1);
            value = Value(text ? std::string(reinterpret_cast<const char*>(text), length) : std::string());
            type = kString;
        }
    }
}

// Effective rights, so a process that dropped its override (or runs as another user) is judged as it is.
bool writable(const fs::path& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// A path as the file part of an SQLite URI: the characters a URI gives meaning to are escaped.
std::string uriPath(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

namespace {
std::atomic<uint64_t> changes{0};
}

uint64_t KeyValueStore::changeCount() { return changes.load(); }

KeyValueStore* KeyValueStore::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = open(FileUtils::getInstance()->getWritablePath() + "store.sqlite");
    return instance.get();
}

void KeyValueStore::resetInstance() {
    std::lock_guard lock(instanceMutex);
    instance.reset();
    ++changes;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    if (store->isReadOnlyPlace()) {
        store->openReadOnlyCopy();
    } else if (!store->openFile()) {
        store->openInMemory();
    }
    ++changes;
    return store;
}

// The log beside the file needs a writable folder, and every set needs a writable file.
bool KeyValueStore::isReadOnlyPlace() const {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return false;
    const fs::path folder = fs::path(path_).parent_path().empty() ? fs::path(".") : fs::path(path_).parent_path();
    return !writable(path_) || !writable(folder);
}

// What the file holds, copied into memory: the game shows what is stored and runs; nothing reaches the disk.
void KeyValueStore::openReadOnlyCopy() {
    openInMemory();
    std::error_code ec;
    // A log left by a killed run holds committed values: read through it when its index is there too. Without
    // a log the file holds everything, and reading it as immutable needs nothing beside it.
    const bool hasLog = fs::exists(path_ + "-wal", ec) && fs::exists(path_ + "-shm", ec);
    const std::string uri = "file:" + uriPath(path_) + (hasLog ? "?mode=ro" : "?immutable=1");
    sqlite3* source = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main")) {
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
    }
    const std::string reason = source ? sqlite3_errmsg(source) : "out of memory";
    sqlite3_close_v2(source);
    Statement probe(db_, "SELECT key, type, value FROM kv LIMIT 0");
    if (!copied || !probe) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        openInMemory();
        log("engine", "the key-value store %s is read-only and cannot be read (%s); settings will not be saved",
            path_.c_str(), reason.c_str());
        return;
    }
    log("engine", "the key-value store %s is read-only: showing what it holds; settings will not be saved",
        path_.c_str());
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() { sqlite3_close_v2(db_); }

bool KeyValueStore::openFile() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            log("engine", "cannot open the key-value store %s: %s; keeping values in memory only", path_.c_str(),
                db_ ? sqlite3_errmsg(db_) : "out of memory");
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return false;
        }
        sqlite3_busy_timeout(db_, 5000);
        if (prepareSchema()) {
            persistent_ = true;
            return true;
        }
        int code = sqlite3_extended_errcode(db_) & 0xff;
        bool unreadable = code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_OK ||
                          code == SQLITE_ERROR || code == SQLITE_FORMAT;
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
    // A header that asks for a newer file format opens read-only: every write would fail.
    if (sqlite3_db_readonly(db_, "main") != 0) return false;
    // The full check: the quick one misses damaged indexes, which only fail later, on a write.
    if (pragmaText(db_, "PRAGMA integrity_check(1)") != "ok") return false;
    // Someone else's "kv" table: other columns, or more of them, would make every write fail later.
    std::vector<std::string> columns;
    Statement info(db_, "PRAGMA table_info(kv)");
    while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info.get(), 1);
        columns.push_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    return columns == std::vector<std::string>{"key", "type", "value"};
}

void KeyValueStore::moveAside() {
    std::string base = path_ + ".corrupt-" + datedSuffix();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        log("engine", "the key-value store %s cannot be read and cannot be moved aside (%s)", path_.c_str(),
            ec.message().c_str());
        return;
    }
    std::error_code ignored;
    if (fs::exists(path_ + "-wal", ignored)) fs::rename(path_ + "-wal", target + "-wal", ignored);
    fs::remove(path_ + "-shm", ignored);
    log("engine", "the key-value store %s could not be read; moved it to %s and starting from defaults",
        path_.c_str(), target.c_str());
}

bool KeyValueStore::readRow(const std::string& key, char& type, Value& value) {
    Statement st(db_, "SELECT type, value FROM kv WHERE key = ?1");
    if (!st) return false;
    sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return false;
    decodeRow(st.get(), 0, key, type, value);
    return true;
}

void KeyValueStore::writeRow(const std::string& key, char type, const Value& value) {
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
    if (persistent_) execute(db_, "PRAGMA wal_checkpoint(PASSIVE)");
}

ValueMap KeyValueStore::toValueMap() {
    ValueMap all;
    Statement st(db_, "SELECT key, type, value FROM kv");
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
        char type;
        Value v;
        const std::string key = keyColumn(st.get());
        decodeRow(st.get(), 1, key, type, v);
        all[key] = std::move(v);
    }
    return all;
}

std::string KeyValueStore::toJson() {
    std::map<std::string, Json> sorted;
    Statement st(db_, "SELECT key, type, value FROM kv");
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
        char type;
        Value v;
        const std::string key = keyColumn(st.get());
        decodeRow(st.get(), 1, key, type, v);
        switch (type) {
            case kBool: sorted[key] = v.asBool(); break;
            case kInt: sorted[key] = v.asInt(); break;
            case kFloat: sorted[key] = floatFromBits(sqlite3_column_int64(st.get(), 2)); break;
            default: sorted[key] = v.asString();
        }
    }
    Json all = Json::object();
    for (auto& [key, value] : sorted) all[key] = std::move(value);
    return jsonText(all);
}

}  // namespace engine
