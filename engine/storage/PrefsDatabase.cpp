/*
 * Keeps the preferences in memory and writes the changes to a one-table SQLite file on Save. The
 * constructor builds a missing file, then loads the rows into entries_; reads are answered from
 * there and never touch the file. Set and Delete note the key in dirty_, DeleteAll sets clearAll_,
 * and Save writes both in one transaction, forgetting them only after the commit. A damaged file
 * is moved aside and replaced once; a file that is newer, unreadable or impossible to make leaves
 * the store in memory only, where Save refuses.
 */
#include "engine/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileInput.h"
#include "engine/storage/DatabaseFile.h"

namespace engine {
namespace {

// Append-only: a file at version N has had exactly the first N migrations applied.
struct Migration {
    // Versions must rise through the table: SchemaVersion takes the last entry's, and Migrate runs
    // the entries in table order.
    int version;
    const char* name;
    const char* sql;
};
constexpr Migration kMigrations[] = {
    {1, "create prefs table", "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)"},
};

// One copy of the game runs per data folder (its lock file), so the store is never busy with
// another game; another program that holds it fails this save at once, and the changes wait for
// the next one, instead of the frame waiting on it.
constexpr int kBusyTimeoutMs = 0;

// Extended codes keep the primary code in the low byte: 267 & 0xff = 11, which is SQLITE_CORRUPT.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The byte count is asked for after the text, so it measures the UTF-8 form, and it keeps zero
// bytes inside a value. NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

std::string Describe(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

int PrefsDatabase::SchemaVersion() {
    return std::end(kMigrations)[-1].version;
}

PrefsDatabase::PrefsDatabase(const std::filesystem::path& folder) : filePath_(folder / kFileName) {
    // Crash tests end the process right after a chosen commit; unset, nothing is ever killed.
    if (const char* at = std::getenv(kKillAfterCommitVariable))
        killAfterCommit_ = std::strtoull(at, nullptr, 10);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        EnterMemoryOnly("the data folder " + Describe(folder) + " cannot be created (" + ec.message() + ")");
        return;
    }
    CreateWhenMissing();
    switch (Load()) {
        case LoadResult::Loaded:
            return;
        // The rows read from a newer file stay in entries_, so the game can still read its values.
        case LoadResult::NewerSchema:
            EnterMemoryOnly("the file " + Describe(filePath_) +
                            " was written by a newer version of the game");
            return;
        case LoadResult::Failed:
            // Load may have taken in some rows before it failed; a partial set must not pass for
            // the player's preferences.
            entries_.clear();
            EnterMemoryOnly("the file " + Describe(filePath_) + " cannot be read (" + lastMessage_ + ")");
            return;
        case LoadResult::Damaged:
            break;
    }
    const std::string damage = lastMessage_;
    entries_.clear();
    // The connection ends while the file and its log still have the names it was opened under; the
    // rename comes after.
    CloseConnection();
    if (!MoveAside()) {
        EnterMemoryOnly("the file " + Describe(filePath_) + " is damaged (" + damage +
                        ") and cannot be moved aside");
        return;
    }
    Debug::LogError("Preferences: the file " + Describe(filePath_) + " is damaged (" + damage +
                    "); moved it to " + Describe(movedAsidePath_) + " and started with empty preferences");
    CreateWhenMissing();
    // A second failure of whatever kind ends in memory-only mode, so moving aside cannot go round
    // in a loop.
    if (Load() != LoadResult::Loaded) {
        entries_.clear();
        EnterMemoryOnly("a fresh file " + Describe(filePath_) + " cannot be made (" + lastMessage_ + ")");
        return;
    }
    openState_ = OpenState::MovedAside;
}

PrefsDatabase::~PrefsDatabase() {
    CloseConnection();
}

bool PrefsDatabase::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

const std::string* PrefsDatabase::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void PrefsDatabase::Set(std::string_view key, std::string_view value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::string(value));
    } else if (it->second == value) {
        // The file holds it already, or it is dirty and goes with the next commit.
        return;
    } else {
        it->second.assign(value);
    }
    // Only the key is noted. WriteChanges looks up the value at save time, so a key set to "1",
    // then to "2", is written as "2", and one set and then deleted becomes a delete.
    dirty_.emplace(key);
}

void PrefsDatabase::Delete(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    // The key is now in dirty_ but not in entries_, which is how WriteChanges knows that its row
    // must go.
    dirty_.emplace(key);
}

// Earlier changes no longer matter once the whole table is emptied. Keys set afterwards become
// dirty again and are written after the emptying.
void PrefsDatabase::DeleteAll() {
    entries_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool PrefsDatabase::Save(bool synced) {
    if (openState_ == OpenState::MemoryOnly) {
        if (!refusalLogged_) Debug::LogError("Preferences: not saved, the store runs in memory only");
        refusalLogged_ = true;
        return false;
    }
    if (!HasUnsavedChanges()) return true;
    // In write-ahead mode a normal commit is not synced; the next full one syncs the log with it.
    if (synced != syncedSetting_ && Exec(synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"))
        syncedSetting_ = synced;
    // Takes the write lock now, so a file held by another program fails here, before a row is
    // written.
    if (!Exec("BEGIN IMMEDIATE")) {
        Debug::LogError("Preferences: save failed (" + lastMessage_ + "); changes kept for the next save");
        return false;
    }
    if (!WriteChanges() || !Exec("COMMIT")) {
        // Copied first, because a failing ROLLBACK would replace lastMessage_.
        const std::string why = lastMessage_;
        Exec("ROLLBACK");
        Debug::LogError("Preferences: save failed (" + why + "); changes kept for the next save");
        return false;
    }
    ++commitCount_;
    lastCommitSynced_ = syncedSetting_;
    if (commitCount_ == killAfterCommit_) std::raise(SIGKILL);
    // Reached only after COMMIT. The failure paths above return earlier and keep dirty_ and
    // clearAll_, so the next save writes the same changes again.
    dirty_.clear();
    clearAll_ = false;
    return true;
}

bool PrefsDatabase::WriteChanges() {
    // Must run before the keys are written, or it would wipe the rows set after a DeleteAll.
    if (clearAll_ && !Exec("DELETE FROM prefs")) return false;
    for (const std::string& key : dirty_) {
        const std::string* value = Find(key);
        sqlite3_stmt* statement = value ? upsert_ : remove_;
        sqlite3_reset(statement);
        // SQLITE_STATIC makes SQLite use the bytes where they are. The strings in dirty_ and
        // entries_ stay unchanged until the step is over.
        sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_text(statement, 2, value->data(), int(value->size()), SQLITE_STATIC);
        const int rc = sqlite3_step(statement);
        // Ends the statement's run before COMMIT. After a failed step the reset reports the same
        // error again, so Fail can still read it.
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE) {
            Fail("write");
            return false;
        }
    }
    return true;
}

// A missing file is built whole with every migration applied; when that fails, Load makes it in
// place as before.
void PrefsDatabase::CreateWhenMissing() {
    std::string problem;
    if (DatabaseFile::Exists(filePath_)) {
        // Only a cut build's temporary file and its journals go; the existing file keeps its own
        // journals.
        DatabaseFile::RemoveLeftovers(filePath_);
        return;
    }
    // No message is needed here: Load makes the same check through OpenConnection and reports the
    // reason.
    if (!FileInput::UsableForDatabase(filePath_, problem)) return;
    // Build runs this inside its transaction, so the tables and the version number are committed
    // together.
    const auto fill = [](sqlite3* db) {
        for (const Migration& migration : kMigrations)
            if (sqlite3_exec(db, migration.sql, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(SchemaVersion());
        return sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!DatabaseFile::Build(filePath_, fill, problem)) {
        Debug::LogWarning("Preferences: cannot build " + Describe(filePath_) + " (" + problem +
                          "); making it in place");
        return;
    }
    DatabaseFile::SyncFolder(filePath_.parent_path());
    // Stays as it was when the file is made in place, so the relaxed start-up syncing needs a file
    // that was built whole.
    createdThisRun_ = true;
}

// Opens the file, reads its version, brings it up to date, checks it, reads the rows and prepares
// the two write statements. A file from a newer version is checked and read but neither migrated
// nor switched to another journal mode. Damage is told apart from other failures because only a
// damaged file may be moved aside.
PrefsDatabase::LoadResult PrefsDatabase::Load() {
    if (!OpenConnection()) return IsDamage(lastError_) ? LoadResult::Damaged : LoadResult::Failed;
    auto failed = [this] { return IsDamage(lastError_) ? LoadResult::Damaged : LoadResult::Failed; };

    sqlite3_stmt* statement = nullptr;
    // -1 means that no version was read. A file made just now by the open reports 0, so Migrate
    // runs from the first entry.
    int version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (version < 0) {
        Fail("read the schema version");
        return failed();
    }

    const bool newer = version > SchemaVersion();
    syncedSetting_ = true;
    if (!newer && (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") || !Migrate(version)))
        return failed();

    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
        Fail("check the file");
        return failed();
    }
    std::string check;
    if (sqlite3_step(statement) == SQLITE_ROW) check = ColumnText(statement, 0);
    sqlite3_finalize(statement);
    // A sound file gives the single row "ok"; otherwise the first row describes a problem, and a
    // failed step leaves check empty.
    if (check != "ok") {
        // The check reports damage as text, with no error code from SQLite, so the code is set by
        // hand.
        lastError_ = SQLITE_CORRUPT;
        lastMessage_ = check.empty() ? std::string(sqlite3_errmsg(db_)) : "integrity check: " + check;
        return LoadResult::Damaged;
    }

    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
        Fail("read");
        return failed();
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        entries_.insert_or_assign(ColumnText(statement, 0), ColumnText(statement, 1));
    sqlite3_finalize(statement);
    // The loop also stops on an error; only SQLITE_DONE proves that the last row was reached.
    if (rc != SQLITE_DONE) {
        Fail("read");
        return failed();
    }
    if (newer) return LoadResult::NewerSchema;

    constexpr const char* kUpsert =
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
        Fail("prepare");
        return failed();
    }
    return LoadResult::Loaded;
}

bool PrefsDatabase::OpenConnection() {
    std::string problem;
    if (!FileInput::UsableForDatabase(filePath_, problem)) {
        // This code does not count as damage, so a file refused by the check is never moved aside.
        lastError_ = SQLITE_CANTOPEN;
        lastMessage_ = problem;
        return false;
    }
    const int rc = sqlite3_open_v2(
        filePath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = rc;
        // SQLite hands back no connection when it cannot allocate one; the general text for the
        // code is used then.
        lastMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseConnection();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

// The statements go first, since sqlite3_close refuses a connection that still has some. Null is
// accepted throughout, so the destructor can call this again after EnterMemoryOnly.
void PrefsDatabase::CloseConnection() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

// Each step commits together with its version number, so a run cut short resumes at the first step
// not applied. From version 0 step 1 runs; from version 1 it is skipped.
bool PrefsDatabase::Migrate(int fromVersion) {
    for (const Migration& migration : kMigrations) {
        if (migration.version <= fromVersion) continue;
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(migration.version);
        if (!Exec("BEGIN IMMEDIATE")) return false;
        if (!Exec(migration.sql) || !Exec(setVersion.c_str())) {
            const int error = lastError_;
            const std::string why = lastMessage_;
            Exec("ROLLBACK");
            // Puts back the step's own error after the ROLLBACK, because Load judges from
            // lastError_ whether the file is damaged.
            lastError_ = error;
            lastMessage_ =
                "migration " + std::to_string(migration.version) + " '" + migration.name + "': " + why;
            return false;
        }
        if (!Exec("COMMIT")) return false;
    }
    return true;
}

bool PrefsDatabase::MoveAside() {
    std::error_code ec;
    // Takes the first free name: with ".unreadable.1" present the file becomes ".unreadable.2".
    // After 999 taken names it gives up, and nothing is overwritten.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = filePath_;
        aside += ".unreadable." + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(filePath_, aside, ec);
        if (ec) return false;
        // The journal files belong to the damaged file; they follow it under its new name.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path from = filePath_, to = aside;
            from += suffix;
            to += suffix;
            // A journal that cannot follow does not undo the move; the build of the new file
            // removes what is left under the old name.
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
        }
        movedAsidePath_ = aside;
        return true;
    }
    return false;
}

// Set and Delete go on working on entries_ after this, for the present run only. With the
// connection closed, Save must return before it reaches SQLite, which its first test sees to.
void PrefsDatabase::EnterMemoryOnly(std::string_view why) {
    CloseConnection();
    openState_ = OpenState::MemoryOnly;
    Debug::LogError("Preferences: " + std::string(why) +
                    "; the file is left as it is and nothing will be saved");
}

bool PrefsDatabase::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Fail(sql);
    return false;
}

// Reads the connection's most recent error, so it must be called before another SQLite call
// replaces it.
void PrefsDatabase::Fail(std::string_view what) {
    lastError_ = sqlite3_extended_errcode(db_);
    lastMessage_ = std::string(sqlite3_errmsg(db_)) + " during " + std::string(what);
}

}  // namespace engine
