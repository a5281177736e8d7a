/*
 * Checks the preferences store against its SQLite file: what a save writes, what a reopen reads
 * back, and what happens when the file cannot be used. The store answers reads from memory and
 * touches the file when it is opened and saved, so the tests compare its entries with the rows
 * seen through a second connection. Dropping a store and making another on the same folder stands
 * for a restart. Damaged files must be moved aside byte for byte, while a newer schema or an
 * unusable folder leaves the store working in memory with saves refused.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/storage/PrefsDatabase.h"
#include "support/SqliteQuery.h"
#include "support/TestWorld.h"

namespace {

using engine::PrefsDatabase;

// A second connection to inspect and tamper with the file behind the store's back.
class RawFile {
  public:
    // EXPECT is used because the ASSERT macros return from the function and cannot be used in a
    // constructor. SQLite creates the file if it is missing, so a wrong path would show up as an
    // empty database.
    explicit RawFile(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    ~RawFile() { sqlite3_close(db_); }

    std::string One(const std::string& sql) { return test::QueryOne(db_, sql); }
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // If the table is missing, the prepare leaves a null statement, stepping it does not yield a
    // row, and the map comes back empty.
    std::map<std::string, std::string> Rows() {
        std::map<std::string, std::string> rows;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Read in binary so that the moved-aside copies can be compared byte for byte.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out when this returns.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class PrefsDatabaseTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::filesystem::path file() const { return dir.path() / "prefs.sqlite3"; }
    // Returned by pointer so that a test can close the store with reset() before it looks at the
    // file or damages it.
    std::unique_ptr<PrefsDatabase> Open() { return std::make_unique<PrefsDatabase>(dir.path()); }
};

TEST_F(PrefsDatabaseTest, NewFileHasSchemaAndWal) {
    auto db = Open();
    EXPECT_EQ(db->openState(), PrefsDatabase::OpenState::Opened);
    EXPECT_EQ(db->filePath(), file());
    EXPECT_EQ(db->size(), 0u);
    RawFile raw(file());
    EXPECT_EQ(raw.One("PRAGMA user_version"), std::to_string(PrefsDatabase::SchemaVersion()));
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
    // SQLite keeps the text of the CREATE statement, so this compares the schema word for word.
    EXPECT_EQ(raw.One("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

TEST_F(PrefsDatabaseTest, OnlySavedChangesSurviveAReopen) {
    {
        auto db = Open();
        db->Set("kept", "1");
        db->Set("changed", "old");
        db->Set("removed", "x");
        // An empty key and an empty value are ordinary entries and must survive like the others.
        db->Set("", "empty key");
        db->Set("empty value", "");
        db->Set("unicode \xe2\x9c\x88", "\xf0\x9f\x9b\xab");
        EXPECT_TRUE(db->HasUnsavedChanges());
        EXPECT_TRUE(db->Save());
        EXPECT_FALSE(db->HasUnsavedChanges());
        db->Set("changed", "new");
        db->Delete("removed");
        // Despite its name this key is set before the second save, so it is in the file and among
        // the expected entries.
        db->Set("unsaved", "lost");
        EXPECT_TRUE(db->Save());
        // From here on nothing is saved: after the reopen "changed" is back at "new" and "kept" is
        // there again.
        db->Set("changed", "newer, never saved");
        db->Set("also unsaved", "lost");
        db->Delete("kept");
        EXPECT_FALSE(db->HasKey("kept")) << "reads come from memory";
        EXPECT_EQ(*db->Find("changed"), "newer, never saved");
    }
    auto db = Open();
    const std::map<std::string, std::string, std::less<>> expected = {
        {"kept", "1"},     {"changed", "new"},  {"unsaved", "lost"},
        {"", "empty key"}, {"empty value", ""}, {"unicode \xe2\x9c\x88", "\xf0\x9f\x9b\xab"}};
    EXPECT_EQ(db->entries(), expected);
}

TEST_F(PrefsDatabaseTest, DeleteAllIsCommittedWithTheSaveAndWritesAfterItKept) {
    {
        auto db = Open();
        db->Set("a", "1");
        db->Set("b", "2");
        db->Save();
        // In memory the erase takes effect at once and leaves just "c". The file keeps its two
        // rows because no save follows.
        db->DeleteAll();
        db->Set("c", "3");
        EXPECT_EQ(db->size(), 1u);
    }
    EXPECT_EQ(Open()->size(), 2u) << "an unsaved erase leaves the file as it was";
    {
        auto db = Open();
        // The erase and the new value go out in one save. Were the erase applied after the write,
        // "c" would be lost too.
        db->DeleteAll();
        db->Set("c", "3");
        EXPECT_TRUE(db->Save());
    }
    EXPECT_EQ(RawFile(file()).Rows(), (std::map<std::string, std::string>{{"c", "3"}}));
}

// A value set again as it stands is not written again; anything else still is.
TEST_F(PrefsDatabaseTest, OnlyChangedValuesAreWritten) {
    struct Case {
        const char* name;
        std::function<void(PrefsDatabase&)> change;
        bool writes;
        std::map<std::string, std::string> file;
    };
    const std::vector<Case> cases = {
        {"the same value", [](PrefsDatabase& db) { db.Set("a", "1"); }, false, {{"a", "1"}, {"b", "2"}}},
        {"a new value", [](PrefsDatabase& db) { db.Set("a", "3"); }, true, {{"a", "3"}, {"b", "2"}}},
        {"changed and changed back",
         [](PrefsDatabase& db) {
             // The value ends up as the file already has it, yet the key still counts as changed
             // and the save makes one commit.
             db.Set("a", "3");
             db.Set("a", "1");
         },
         true,
         {{"a", "1"}, {"b", "2"}}},
        {"the same value after an erase",
         [](PrefsDatabase& db) {
             // The value matches what the file holds, but the erase takes that row away, so
             // skipping the write would lose "a".
             db.DeleteAll();
             db.Set("a", "1");
         },
         true,
         {{"a", "1"}}},
        {"a new key", [](PrefsDatabase& db) { db.Set("c", ""); }, true, {{"a", "1"}, {"b", "2"}, {"c", ""}}},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so the database goes together with its log and shared memory
        // file; a log left behind would not belong to the next database.
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file().string() + end);
        auto db = Open();
        db->Set("a", "1");
        db->Set("b", "2");
        ASSERT_TRUE(db->Save());
        // Saving the starting values has already committed once, so the case is judged by the
        // difference.
        const uint64_t commits = db->commitCount();
        c.change(*db);
        EXPECT_EQ(db->HasUnsavedChanges(), c.writes) << c.name;
        EXPECT_TRUE(db->Save()) << c.name;
        EXPECT_EQ(db->commitCount() - commits, c.writes ? 1u : 0u) << c.name;
        // Closes the store first, so the rows are read from the file as a finished run leaves it.
        db.reset();
        EXPECT_EQ(RawFile(file()).Rows(), c.file) << c.name;
    }
}

TEST_F(PrefsDatabaseTest, DamagedFileIsMovedAsideUntouchedAndAFreshOneUsed) {
    const std::string garbage = "this is not a database, but the player's only copy of something\n";
    WriteFile(file(), garbage);
    // Made before the store is opened, because the messages it has to catch are logged during the
    // open.
    engine::LogCapture log;
    auto db = Open();
    EXPECT_EQ(db->openState(), PrefsDatabase::OpenState::MovedAside);
    EXPECT_EQ(db->size(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("is damaged")) << log.lines().front().text;
    EXPECT_TRUE(log.Contains(db->movedAsidePath().string()));
    EXPECT_EQ(ReadFile(db->movedAsidePath()), garbage);
    db->Set("new", "value");
    EXPECT_TRUE(db->Save());
    db.reset();

    // A second damaged file does not replace the first one moved aside.
    const std::filesystem::path first = dir.path() / "prefs.sqlite3.unreadable.1";
    // This store lives for one statement, so the file is closed again before it is overwritten
    // with garbage.
    EXPECT_EQ(Open()->entries().at("new"), "value");
    WriteFile(file(), "more garbage, more than a page long? no, but still no header");
    auto again = Open();
    EXPECT_EQ(again->movedAsidePath(), dir.path() / "prefs.sqlite3.unreadable.2");
    EXPECT_EQ(ReadFile(first), garbage);
}

TEST_F(PrefsDatabaseTest, DamagedPagesInsideAValidFileAreMovedAside) {
    {
        auto db = Open();
        // 400 values of 100 characters make about 40 KB, well past the three pages of 4096 bytes
        // asked for below.
        for (int i = 0; i < 400; ++i)
            db->Set("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
        db->Save();
    }
    // Moves all pages from the log into the main file and empties the log. Otherwise intact pages
    // in the log could hide the damage done to the main file.
    RawFile(file()).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    std::string bytes = ReadFile(file());
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Starts past the first 4096 bytes, so the header and the schema stay valid and the file still
    // looks like a database. One byte in 97 spoils about 42 bytes in each later page.
    for (size_t i = 4096 + 8; i < bytes.size(); i += 97) bytes[i] = char(0xFF);
    WriteFile(file(), bytes);
    engine::LogCapture log;
    auto db = Open();
    EXPECT_EQ(db->openState(), PrefsDatabase::OpenState::MovedAside);
    EXPECT_EQ(db->size(), 0u);
    EXPECT_EQ(ReadFile(db->movedAsidePath()), bytes);
}

TEST_F(PrefsDatabaseTest, NewerSchemaIsReadButNeverWritten) {
    {
        auto db = Open();
        db->Set("a", "1");
        db->Save();
    }
    RawFile(file()).Exec("PRAGMA user_version = " + std::to_string(PrefsDatabase::SchemaVersion() + 1));
    engine::LogCapture log;
    // The row can still be read, but the store works in memory only, so the change below stays out
    // of the file.
    auto db = Open();
    EXPECT_EQ(db->openState(), PrefsDatabase::OpenState::MemoryOnly);
    EXPECT_EQ(*db->Find("a"), "1");
    db->Set("a", "2");
    EXPECT_FALSE(db->Save());
    EXPECT_FALSE(db->Save());
    EXPECT_TRUE(log.Contains("newer version"));
    // Both saves are refused but only the first is logged, which keeps repeated saves from filling
    // the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "one line at open, one for the first refused save";
    db.reset();
    EXPECT_EQ(RawFile(file()).Rows().at("a"), "1");
}

TEST_F(PrefsDatabaseTest, FailedSaveIsReportedAndKeptForTheNextSave) {
    auto db = Open();
    db->Set("a", "1");
    ASSERT_TRUE(db->Save());
    RawFile raw(file());
    // With its table renamed by the other connection, the store's save fails while the file itself
    // stays sound.
    ASSERT_TRUE(raw.Exec("ALTER TABLE prefs RENAME TO hidden"));
    db->Set("b", "2");
    engine::LogCapture log;
    EXPECT_FALSE(db->Save());
    EXPECT_TRUE(log.Contains("save failed"));
    EXPECT_TRUE(db->HasUnsavedChanges());
    ASSERT_TRUE(raw.Exec("ALTER TABLE hidden RENAME TO prefs"));
    // No new Set() comes before this save: the failed one must have kept "b" as pending.
    EXPECT_TRUE(db->Save());
    EXPECT_EQ(raw.Rows(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
}

TEST_F(PrefsDatabaseTest, UnusableFolderRunsInMemory) {
    const std::filesystem::path blocker = dir.path() / "not-a-folder";
    WriteFile(blocker, "x");
    engine::LogCapture log;
    // A folder cannot be made below a plain file, so the store has no place for its database.
    PrefsDatabase db(blocker / "data");
    EXPECT_EQ(db.openState(), PrefsDatabase::OpenState::MemoryOnly);
    db.Set("a", "1");
    EXPECT_EQ(*db.Find("a"), "1");
    EXPECT_FALSE(db.Save());
    EXPECT_TRUE(log.Contains("cannot be created"));
    EXPECT_EQ(ReadFile(blocker), "x");
}

}  // namespace
