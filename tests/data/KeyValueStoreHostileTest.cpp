// The store in an unlucky world: a data folder the program may not write, and values edited by hand.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <limits>

#include "TestSupport.h"
#include "engine/KeyValueStore.h"
#include "support/WithoutWriteOverride.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// Puts folder and files out of this process's reach while alive.
class ReadOnly {
public:
    // Mode 0444 stops writes to the files, and 0555 lets the folder be listed and entered while
    // nothing in it can be created, renamed or deleted, so a new journal beside the database is
    // impossible too. The walk is not recursive: just direct entries change.
    explicit ReadOnly(const std::string& folder) : folder_(folder) {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::permissions(entry.path(), fs::perms(0444));
        fs::permissions(folder_, fs::perms(0555));
    }
    // Sets fixed modes, 0755 and 0644, rather than restoring the ones found at construction.
    ~ReadOnly() {
        fs::permissions(folder_, fs::perms(0755));
        for (const auto& entry : fs::directory_iterator(folder_)) fs::permissions(entry.path(), fs::perms(0644));
    }

private:
    std::string folder_;
};

TEST(KeyValueStoreHostile, ReadOnlyDataFolderShowsWhatIsStoredAndSaysSettingsWillNotBeSaved) {
    struct Case {
        const char* label;
        bool killed;  // the writing run was killed: the values are still in the log beside the file
    };
    for (const Case& c : {Case{"closed cleanly", false}, Case{"killed while open", true}}) {
        SCOPED_TRACE(c.label);
        datatest::TempDir dir;
        const std::string folder = dir / "data";
        fs::create_directories(folder);
        {
            auto writer = KeyValueStore::open(dir / "writer.sqlite");
            writer->setIntegerForKey("best", 4321);
            writer->setStringForKey("name", "kept");
            if (c.killed) {
                // The copy has to happen while writer is still open: when the last connection
                // closes, SQLite folds the -wal file into the database and deletes it. Copied now,
                // the three files look as a kill would leave them.
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::copy_file(dir / (std::string("writer.sqlite") + suffix), folder + "/store.sqlite" + suffix);
            }
        }
        if (!c.killed) fs::copy_file(dir / "writer.sqlite", folder + "/store.sqlite");
        const auto sizeBefore = fs::file_size(folder + "/store.sqlite");

        {
            ReadOnly readOnly(folder);
            // Declared after readOnly and before store, so it is still in place when store closes
            // and ends before the permissions are put back.
            test::WithoutWriteOverride asOtherUsers;
            datatest::LogCapture capture;
            auto store = KeyValueStore::open(folder + "/store.sqlite");
            EXPECT_FALSE(store->isPersistent());
            EXPECT_EQ(store->getIntegerForKey("best"), 4321);
            EXPECT_EQ(store->getStringForKey("name"), "kept");
            store->setIntegerForKey("best", 5000);  // lasts for the run
            EXPECT_EQ(store->getIntegerForKey("best"), 5000);
            // One line covers the open, the reads and the set together; a warning for each unsaved
            // write would raise this count.
            ASSERT_EQ(capture.lines.size(), 1u) << ::testing::PrintToString(capture.lines);
            EXPECT_NE(capture.lines[0].find("will not be saved"), std::string::npos) << capture.lines[0];
        }
        EXPECT_EQ(fs::file_size(folder + "/store.sqlite"), sizeBefore);
        // The folder is writable again here. Reading 4321 rather than 5000 shows that the earlier
        // set stayed in memory.
        EXPECT_EQ(KeyValueStore::open(folder + "/store.sqlite")->getIntegerForKey("best"), 4321);
    }
}

TEST(KeyValueStoreHostile, HandEditedIntegerOutOfRangeIsClampedAndLoggedOnce) {
    datatest::TempDir dir;
    const std::string path = dir / "store.sqlite";
    // The temporary store is destroyed at the end of this statement, so the raw connection below
    // does not share the file with it.
    KeyValueStore::open(path)->setIntegerForKey("best", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The UPDATE leaves the type column alone, so the row keeps the tag the store gave it. SQLite
    // integers hold up to 64 bits, so both numbers fit in the file but not in an int.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE kv SET value = 99999999999999 WHERE key = 'best';"
                           "INSERT INTO kv VALUES('low', 'i', -99999999999999);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    datatest::LogCapture capture;
    auto store = KeyValueStore::open(path);
    EXPECT_EQ(store->getIntegerForKey("best"), std::numeric_limits<int>::max());
    // The repeated read would add a second warning for the same key if the store logged on each
    // access.
    EXPECT_EQ(store->getIntegerForKey("best"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getIntegerForKey("low"), std::numeric_limits<int>::min());
    EXPECT_NE(store->toJson().find("\"best\":2147483647"), std::string::npos) << store->toJson();
    ASSERT_EQ(capture.lines.size(), 2u) << "one line a key";
    EXPECT_NE(capture.lines[0].find("99999999999999"), std::string::npos) << capture.lines[0];
}

}  // namespace

namespace {

// Files that open and read, but on which every write would fail later in the run: found at open instead.
TEST(KeyValueStoreHostile, FilesWhoseWritesWouldFailAreFoundAtOpen) {
    for (const char* fixture : {"damaged/index_damaged.sqlite",    // pages fine, index damaged
                                "damaged/foreign_columns.sqlite",     // a "kv" table with a column too many
                                "damaged/write_version.sqlite"}) {    // a header that makes it read-only
        SCOPED_TRACE(fixture);
        datatest::TempDir dir;
        const std::string path = dir / "store.sqlite";
        // The store moves a file it rejects, so it gets a copy and the fixture stays where it is.
        fs::copy_file(datatest::fixturePath(fixture), path);
        datatest::LogCapture capture;
        auto store = KeyValueStore::open(path);
        store->setIntegerForKey("best_score", 1);
        EXPECT_EQ(store->getIntegerForKey("best_score"), 1);
        // Counted after the set and the get, so the damage was reported once and the write itself
        // went through without a complaint.
        ASSERT_EQ(capture.lines.size(), 1u) << ::testing::PrintToString(capture.lines);
        EXPECT_NE(capture.lines[0].find("moved it to"), std::string::npos) << capture.lines[0];
    }
}

}  // namespace
