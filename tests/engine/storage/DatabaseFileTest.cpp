/*
 * Checks that a database file is either built whole or not left behind at all, and that leftovers
 * of an interrupted build do not stop the preferences store from opening. The first tests call the
 * builder with a fill function and then look at the folder and at the finished file. The last one
 * plants one kind of leftover per case, opens the store over it, saves a value and opens it again.
 * SQLite itself is used both to make the leftovers and to inspect the results.
 */
#include "engine/storage/DatabaseFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/PrefsDatabase.h"
#include "support/SqliteQuery.h"
#include "support/TestWorld.h"

namespace {

using engine::DatabaseFile;
using engine::PrefsDatabase;
namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted to compare them with a fixed
// list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

TEST(DatabaseFileTest, BuildsAWholeFileInWriteAheadModeWithNothingBesideIt) {
    test::TempDir dir;
    const fs::path target = dir.path() / "orders.sqlite3";
    std::string problem;
    ASSERT_TRUE(DatabaseFile::Build(
        target,
        [](sqlite3* db) {
            // The result tells the builder whether the fill worked; && stops at the first
            // statement that fails.
            return Exec(db, "CREATE TABLE t(v TEXT)") && Exec(db, "INSERT INTO t VALUES('kept')") &&
                   Exec(db, "PRAGMA user_version = 3");
        },
        problem))
        << problem;
    // The folder is listed before the queries below, because opening a database in WAL mode can
    // itself create -wal and -shm files beside it.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"orders.sqlite3"});
    EXPECT_EQ(test::QueryOne(target, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(test::QueryOne(target, "SELECT v FROM t"), "kept");
    EXPECT_EQ(test::QueryOne(target, "PRAGMA user_version"), "3");
}

TEST(DatabaseFileTest, AFailedBuildLeavesNoFileAndAnExistingTargetIsNeverBuiltOver) {
    test::TempDir dir;
    const fs::path target = dir.path() / "orders.sqlite3";
    std::string problem;
    // The table is created before the bad statement fails, so there is real content to clean up
    // when the fill reports false.
    EXPECT_FALSE(DatabaseFile::Build(
        target, [](sqlite3* db) { return Exec(db, "CREATE TABLE t(v TEXT)") && Exec(db, "NOT SQL"); },
        problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(Names(dir.path()).empty());

    // This fill would succeed on its own, so the refusal can only be about the file already
    // standing at the target.
    std::ofstream(target) << "a player's file";
    problem.clear();
    EXPECT_FALSE(DatabaseFile::Build(
        target, [](sqlite3* db) { return Exec(db, "CREATE TABLE t(v TEXT)"); }, problem));
    EXPECT_EQ(ReadText(target), "a player's file");
}

// A log from another database, as a power cut could leave one when the new file's rename was
// lost and the log's creation was not.
void WriteForeignLog(const fs::path& folder, const fs::path& asLog) {
    const fs::path other = folder / "other.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, the table and the row stay in the log and are not moved into
    // the main file.
    ASSERT_TRUE(Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA wal_autocheckpoint=0"));
    ASSERT_TRUE(Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    ASSERT_TRUE(Exec(db, "INSERT INTO prefs VALUES('foreign', 'row')"));
    // The log must be copied while the connection is open: closing the last connection checkpoints
    // the log and deletes it.
    fs::copy_file(fs::path(other.string() + "-wal"), asLog);
    sqlite3_close(db);
    // Takes away the other database so that the copied log is all that remains. Removing a file
    // that is already gone is not an error here.
    fs::remove(other);
    fs::remove(other.string() + "-wal");
    fs::remove(other.string() + "-shm");
}

// Each stage of making the file, cut by a power cut: the next start opens cleanly and saves.
TEST(DatabaseFileTest, WhatACutBuildLeavesNeverKeepsTheNextStartFromOpening) {
    struct Case {
        const char* name;
        void (*leave)(const fs::path& folder, const fs::path& file);
    };
    const Case cases[] = {
        {"cut while filling",
         [](const fs::path&, const fs::path& file) {
             std::ofstream(DatabaseFile::BuildPath(file)) << "SQLite format 3";
             std::ofstream(DatabaseFile::BuildPath(file).string() + "-journal") << "partial";
         }},
        {"cut before the rename",
         [](const fs::path&, const fs::path& file) {
             // A complete, readable database under the build name. Its row must not turn up in the
             // store, because the rename that would have made it the real file never happened.
             sqlite3* db = nullptr;
             sqlite3_open(DatabaseFile::BuildPath(file).c_str(), &db);
             Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
             Exec(db, "INSERT INTO prefs VALUES('half', 'made')");
             sqlite3_close(db);
         }},
        {"rename lost, log kept",
         [](const fs::path& folder, const fs::path& file) {
             // The log stands beside a main file that does not exist. Were it replayed into the
             // new file, the row 'foreign' would appear and the size check below would fail.
             WriteForeignLog(folder, file.string() + "-wal");
         }},
        {"empty file of an earlier build",
         [](const fs::path&, const fs::path& file) { std::ofstream{file}; }},
        {"header with no tables",
         [](const fs::path&, const fs::path& file) {
             // Switching to WAL writes the file's header, which gives a valid database without the
             // prefs table.
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             Exec(db, "PRAGMA journal_mode=WAL");
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.path() / PrefsDatabase::kFileName;
        c.leave(dir.path(), file);
        {
            // The inner scope closes the store before the file is opened again, so the second
            // store has to read what the first one saved.
            PrefsDatabase store(dir.path());
            EXPECT_EQ(store.openState(), PrefsDatabase::OpenState::Opened);
            EXPECT_EQ(store.size(), 0u) << "nothing of a cut build is read";
            store.Set("played", "yes");
            EXPECT_TRUE(store.Save());
        }
        EXPECT_FALSE(fs::exists(DatabaseFile::BuildPath(file)));
        PrefsDatabase again(dir.path());
        EXPECT_EQ(again.openState(), PrefsDatabase::OpenState::Opened);
        // Exactly one entry: the saved value is there and no row of the leftover has slipped in
        // with it.
        EXPECT_EQ(again.size(), 1u);
        ASSERT_NE(again.Find("played"), nullptr);
        EXPECT_EQ(test::QueryOne(file, "PRAGMA quick_check"), "ok");
    }
}

}  // namespace
