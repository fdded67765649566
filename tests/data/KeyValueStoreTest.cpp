/*
 * Exercises the key-value store against real SQLite files in temporary folders. Most tests follow
 * one path: open a store, set values, let it go out of scope, then open the same path again and
 * read with a default that differs from the stored value, so a lost value cannot pass for a kept
 * one. Others cover type conversion, the JSON dump and the process-wide instance. The last ones
 * hand the store files it cannot use and check what it logs, what it leaves on disk and that it
 * still works.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// Gives bare file names in whatever order the directory yields them, without entering subfolders.
// rfind with position 0 can match at the very start only, which makes it a prefix test.
std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
}

TEST(KeyValueStore, DefaultsForKeysNeverWritten) {
    datatest::TempDir dir;
    auto store = KeyValueStore::open(dir / "store.sqlite");
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->getBoolForKey("Pellomar BrisquetIsMusicInGame", true));
    EXPECT_FALSE(store->getBoolForKey("absent", false));
    EXPECT_EQ(store->getIntegerForKey("Pellomar Brisquetcurrent stage", 1), 1);
    EXPECT_EQ(store->getFloatForKey("music_volume", 0.9f), 0.9f);
    EXPECT_EQ(store->getStringForKey("slot", "none"), "none");
    // The reads above passed defaults for this key; asking now shows that a default is handed back
    // without being stored.
    EXPECT_FALSE(store->hasKey("absent"));
    store->setIntegerForKey("written", 1);
    // This has to be checked while store is open, because SQLite removes the log when the last
    // connection closes in good order.
    EXPECT_TRUE(fs::exists(dir / "store.sqlite-wal"));  // writes go through the write-ahead log
}

TEST(KeyValueStore, ValuesSurviveANewStoreWithoutFlush) {
    datatest::TempDir dir;
    // Keys that would break if they were pasted into SQL text or treated as C strings. The last
    // one needs its explicit length, 3 + 1 + 6 = 10 bytes, since a plain literal would end at the
    // zero byte and leave just "nul".
    const std::string keys[] = {"Pellomar Brisquetcurrent stage", "", "with \"quotes\" and \\", "ünïcödé ключ 🦕",
                                "line\nbreak", std::string("nul\0inside", 10)};
    {
        auto store = KeyValueStore::open(dir / "store.sqlite");
        int n = 0;
        // The keys get 100 to 105 in turn, so two keys confused with each other would show as a
        // wrong number.
        for (const std::string& key : keys) store->setIntegerForKey(key, 100 + n++);
        store->setBoolForKey("show_rate_popup", false);
        store->setIntegerForKey("game_end_timed", -2);
        store->setFloatForKey("music_volume", 0.3f);
        // The length counts bytes: 5 for "bytes", 1 for the zero, 9 for "and text " and 2 for é in
        // UTF-8, 17 in all.
        store->setStringForKey("save", std::string("bytes\0and text é", 17));
        store->setIntegerForKey("overwritten", 1);
        // The second set also changes the type, so the stored type has to be replaced along with
        // the value.
        store->setStringForKey("overwritten", "now text");
        store->setIntegerForKey("deleted", 5);
        store->deleteValueForKey("deleted");
    }  // no flush: the store goes away as a killed process would leave it
    auto store = KeyValueStore::open(dir / "store.sqlite");
    int n = 0;
    for (const std::string& key : keys) EXPECT_EQ(store->getIntegerForKey(key, -1), 100 + n++) << key;
    EXPECT_FALSE(store->getBoolForKey("show_rate_popup", true));
    EXPECT_EQ(store->getIntegerForKey("game_end_timed", 0), -2);
    EXPECT_EQ(store->getFloatForKey("music_volume", 1.f), 0.3f);
    EXPECT_EQ(store->getStringForKey("save"), std::string("bytes\0and text é", 17));
    EXPECT_EQ(store->getStringForKey("overwritten"), "now text");
    EXPECT_FALSE(store->hasKey("deleted"));
}

TEST(KeyValueStore, FloatsRoundTripBitForBit) {
    datatest::TempDir dir;
    // These are values that a detour through decimal text or arithmetic could alter: negative zero
    // may lose its sign, and converting a signalling NaN to double and back usually makes it a
    // quiet one.
    const float values[] = {0.75f,
                            0.35f,
                            0.3f,
                            0.9f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc01234u),   // quiet NaN with a payload
                            std::bit_cast<float>(0x7f800001u)};  // signalling NaN
    {
        auto store = KeyValueStore::open(dir / "store.sqlite");
        for (size_t i = 0; i < std::size(values); ++i) store->setFloatForKey("f" + std::to_string(i), values[i]);
    }
    auto store = KeyValueStore::open(dir / "store.sqlite");
    for (size_t i = 0; i < std::size(values); ++i) {
        float back = store->getFloatForKey("f" + std::to_string(i), 42.f);
        // Bits are compared because == would treat -0 and 0 as equal and a NaN as unequal to
        // itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(values[i])) << i;
    }
}

TEST(KeyValueStore, ReadingAsAnotherTypeConverts) {
    datatest::TempDir dir;
    auto store = KeyValueStore::open(dir / "store.sqlite");
    store->setStringForKey("text number", "12");
    store->setIntegerForKey("int", 7);
    store->setBoolForKey("bool", true);
    store->setFloatForKey("float", 2.5f);
    EXPECT_EQ(store->getIntegerForKey("text number"), 12);
    EXPECT_EQ(store->getFloatForKey("text number"), 12.f);
    EXPECT_EQ(store->getStringForKey("int"), "7");
    EXPECT_EQ(store->getFloatForKey("int"), 7.f);
    EXPECT_EQ(store->getStringForKey("bool"), "true");
    EXPECT_EQ(store->getIntegerForKey("bool"), 1);
    // The fraction is cut off, so 2.5 reads as 2.
    EXPECT_EQ(store->getIntegerForKey("float"), 2);
    EXPECT_TRUE(store->getBoolForKey("float"));
}

TEST(KeyValueStore, JsonDumpHoldsEveryValueWithItsType) {
    datatest::TempDir dir;
    auto store = KeyValueStore::open(dir / "store.sqlite");
    store->setIntegerForKey("b int", -3);
    store->setBoolForKey("a bool", true);
    store->setFloatForKey("c float", 0.35f);
    store->setStringForKey("d \"text\"", "line\nnext\x01");
    store->setFloatForKey("e nan", std::nanf(""));
    store->setStringForKey("f \xff", "not UTF-8 \xc3");
    EXPECT_EQ(store->toJson(),
              "{\"a bool\":true,\"b int\":-3,\"c float\":0.35,\"d \\\"text\\\"\":\"line\\nnext\\u0001\","
              "\"e nan\":null,\"f \xef\xbf\xbd\":\"not UTF-8 \xef\xbf\xbd\"}");
    engine::ValueMap all = store->toValueMap();
    EXPECT_EQ(all.size(), 6u);
    EXPECT_EQ(all["b int"], engine::Value(-3));
    EXPECT_EQ(all["c float"].asFloat(), 0.35f);
}

TEST(KeyValueStore, ProcessWideStoreLivesInTheWritablePath) {
    datatest::TempDir dir;
    engine::FileUtils::getInstance()->setWritablePath(dir / "data");
    // An instance left by an earlier test would keep its old path, so it is dropped after the new
    // path is set and before the first getInstance.
    KeyValueStore::resetInstance();
    KeyValueStore::getInstance()->setFloatForKey("sound_volume", 0.35f);
    EXPECT_EQ(KeyValueStore::getInstance()->getPath(), dir / "data/store.sqlite");
    KeyValueStore::resetInstance();  // a new process
    EXPECT_EQ(KeyValueStore::getInstance()->getFloatForKey("sound_volume", 1.f), 0.35f);
    KeyValueStore::getInstance()->flush();
    // The instance is dropped while dir still exists, so no later test inherits a store whose
    // folder is gone.
    KeyValueStore::resetInstance();
    engine::FileUtils::getInstance()->setWritablePath("");
    EXPECT_TRUE(fs::exists(dir / "data/store.sqlite"));
}

// Builds a sound SQLite file whose table is also called kv but has other columns, so finding the
// table by name is not enough to accept it.
void makeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(name TEXT, payload BLOB); INSERT INTO kv VALUES('x', 'y');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

// Fills a database and then overwrites parts of it. The values alone take 400 * 50 = 20000 bytes,
// more than four pages of 4096, so the three pages hit below do exist.
void damagePages(const std::string& path) {
    {
        auto store = KeyValueStore::open(path);
        for (int i = 0; i < 400; ++i) store->setStringForKey("key " + std::to_string(i), std::string(50, 'v'));
        store->flush();
    }
    // A log left behind could be replayed over the damaged pages and hide them. Removing a file
    // that is not there is no error.
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const std::string garbage(64, '\x5a');
    for (int page = 1; page < 4; ++page) {  // the b-tree page headers after the file header page
        // Offsets 4096, 8192 and 12288. The first page stays whole, so the file still looks like
        // SQLite from its header.
        file.seekp(4096 * page);
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
}

TEST(KeyValueStore, UnreadableFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    struct Case {
        const char* label;
        void (*make)(const std::string& path);
    } cases[] = {
        {"text instead of a database", [](const std::string& p) { std::ofstream(p) << "not a database at all"; }},
        {"database of another program", makeForeignDatabase},
        {"damaged pages", damagePages},
        {"truncated header", [](const std::string& p) { std::ofstream(p) << std::string("SQLite format 3\0", 16); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        datatest::TempDir dir;
        const std::string path = dir / "store.sqlite";
        c.make(path);
        // Taken before open, which moves the file away and puts a new one at the same path.
        const auto originalSize = fs::file_size(path);

        datatest::LogCapture capture;
        auto store = KeyValueStore::open(path);
        EXPECT_TRUE(store->isPersistent());
        // The damaged-pages case did write "key 1", so getting the default shows that nothing was
        // carried over from the old file.
        EXPECT_EQ(store->getIntegerForKey("key 1", -1), -1);
        store->setIntegerForKey("fresh", 9);

        std::vector<std::string> aside = filesStartingWith(dir.path(), "store.sqlite.corrupt-");
        // A log moved along with the database has the same prefix and would upset the count.
        std::erase_if(aside, [](const std::string& n) { return n.ends_with("-wal"); });
        ASSERT_EQ(aside.size(), 1u);
        // The time in the name varies, so just its length is compared: 8 digits, a dash and 6
        // digits after the prefix.
        EXPECT_EQ(aside[0].size(), std::string("store.sqlite.corrupt-20261223-110501").size()) << aside[0];
        EXPECT_EQ(fs::file_size(dir / aside[0]), originalSize);  // the player's file is kept untouched
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find(aside[0]), std::string::npos) << capture.lines[0];

        store.reset();
        EXPECT_EQ(KeyValueStore::open(path)->getIntegerForKey("fresh"), 9);
    }
}

TEST(KeyValueStore, StoreThatCannotBeOpenedStillWorksInMemory) {
    datatest::TempDir dir;
    fs::create_directories(dir / "a folder");
    datatest::LogCapture capture;
    // The path names a folder, which SQLite cannot open as a database, so this store has to keep
    // its values in memory.
    auto store = KeyValueStore::open(dir / "a folder");
    EXPECT_FALSE(store->isPersistent());
    store->setIntegerForKey("k", 3);
    EXPECT_EQ(store->getIntegerForKey("k"), 3);
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir / "a folder"));  // nothing moved or overwritten
}

}  // namespace
