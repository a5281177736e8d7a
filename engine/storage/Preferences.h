#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/PrefsDatabase.h"

namespace engine {

// The process-wide preferences store: text values under text keys with an explicit save.
// It opens on Application::persistentDataPath() at first use unless Open named a folder.
class Preferences {
  public:
    // Opens the store on `folder`, closing the current one without saving it.
    static void Open(const std::filesystem::path& folder);
    // Drops the store and its unsaved changes, as a crash would.
    static void Close();
    static PrefsDatabase& Store();

    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits the unsaved changes; inside a PrefsBatch the commit waits for the batch's end.
    static bool Save();
    static bool InBatch();

    // From the launch until the board first takes input, a file this run built holds nothing a
    // player could lose: its commits then skip the disk's sync (a crash of the game still loses
    // none). The first synced commit after makes them lasting too.
    static void BeginStartUp();
    // Also ends the start-up batch, so that what is saved after it is committed at once.
    static void EndStartUp();
    static bool StartingUp();
    // Until the board takes input the run loop groups the saves of whole frames: those between
    // these two calls are one commit, made at the end (or at EndStartUp). Begin while one is
    // open and End while none is change nothing.
    static void BeginStartUpBatch();
    static bool EndStartUpBatch();
    // Whether the next commit waits for the disk.
    static bool CommitsSynced();
};

// Turns every save asked for while it lives into one commit (one transaction, one sync) when
// the outermost batch ends. Writes stay in memory until then, as between saves; a batch left by
// an exception still commits what was written before it.
class PrefsBatch {
  public:
    PrefsBatch();
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    // Ends this batch now; for the outermost one, the commit's result (true when nothing
    // asked for a save). Later calls return the same result.
    bool Commit();

  private:
    bool open_ = true;
    bool result_ = true;
};

// While one lives, commits are not synced to the disk: for saves whose loss in a power cut
// costs little, as the periodic ones. A crash of the game loses none of them.
class PrefsUnsyncedCommits {
  public:
    PrefsUnsyncedCommits();
    ~PrefsUnsyncedCommits();
    PrefsUnsyncedCommits(const PrefsUnsyncedCommits&) = delete;
    PrefsUnsyncedCommits& operator=(const PrefsUnsyncedCommits&) = delete;
};

}  // namespace engine
