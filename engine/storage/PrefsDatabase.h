#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preferences file: one SQLite table of text keys and text values, read whole into memory
// when opened. Writes change memory and mark the key dirty; Save commits every dirty key (and
// a pending erase-all) in one transaction, so a crash loses unsaved writes and nothing else.
//
// A file that cannot be used is never written over: a damaged one is moved aside (named in the
// log) and a fresh file takes its place; a file from a newer schema, or one that cannot be
// opened or moved, is kept as it is and the store runs in memory only, refusing to save.
class PrefsDatabase {
  public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    // For crash tests only: the number of the commit after which the process kills itself.
    static constexpr const char* kKillAfterCommitVariable = "HANGAR_TEST_KILL_AFTER_COMMIT";

    enum class OpenState {
        Opened,      // existing or new file, fully usable
        MovedAside,  // the damaged file was moved aside; started empty on a fresh file
        MemoryOnly,  // nothing is written: newer schema, or the file could not be opened or moved
    };

    explicit PrefsDatabase(const std::filesystem::path& folder);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    bool HasKey(std::string_view key) const;
    // The stored value, or null when the key is absent.
    const std::string* Find(std::string_view key) const;
    void Set(std::string_view key, std::string_view value);
    void Delete(std::string_view key);
    void DeleteAll();
    // Commits the unsaved changes; false (with a log line) when they could not be written,
    // in which case they stay pending for the next save. An unsynced commit survives a crash of
    // the game but not a power cut; the next synced commit makes it lasting too.
    bool Save(bool synced = true);
    // True when the last commit was synced to the disk.
    bool lastCommitSynced() const { return lastCommitSynced_; }

    OpenState openState() const { return openState_; }
    const std::filesystem::path& filePath() const { return filePath_; }
    // Where a damaged file was moved to; empty unless openState() is MovedAside.
    const std::filesystem::path& movedAsidePath() const { return movedAsidePath_; }
    // Whether this store built its file: it then holds only what this run wrote.
    bool createdThisRun() const { return createdThisRun_; }
    // Transactions committed by Save since the store was opened.
    uint64_t commitCount() const { return commitCount_; }
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }
    // The keys written or deleted since the last save.
    const std::set<std::string, std::less<>>& unsavedKeys() const { return dirty_; }
    size_t size() const { return entries_.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

    // The schema version this build writes (PRAGMA user_version).
    static int SchemaVersion();

  private:
    enum class LoadResult { Loaded, Damaged, NewerSchema, Failed };

    void CreateWhenMissing();
    LoadResult Load();
    bool OpenConnection();
    void CloseConnection();
    bool Migrate(int fromVersion);
    bool MoveAside();
    void EnterMemoryOnly(std::string_view why);
    bool WriteChanges();
    bool Exec(const char* sql);
    void Fail(std::string_view what);

    std::filesystem::path filePath_;
    std::filesystem::path movedAsidePath_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    OpenState openState_ = OpenState::Opened;
    std::map<std::string, std::string, std::less<>> entries_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    bool createdThisRun_ = false;
    bool refusalLogged_ = false;
    uint64_t commitCount_ = 0;
    bool syncedSetting_ = true;
    bool lastCommitSynced_ = true;
    uint64_t killAfterCommit_ = 0;
    int lastError_ = 0;
    std::string lastMessage_;
};

}  // namespace engine
