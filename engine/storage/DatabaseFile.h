#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct sqlite3;

namespace engine {

// New SQLite files made whole before they appear: the tables are written into a temporary file
// beside the target with no syncs (nobody reads it yet), the file is put in write-ahead mode,
// synced once and renamed into place. A power cut leaves no target or a whole one, never a file
// with a header and no tables; what a cut build leaves behind is removed by the next one.
class DatabaseFile {
  public:
    // Where a build writes before the rename.
    static std::filesystem::path BuildPath(const std::filesystem::path& target);

    // Builds `target`, which must be absent, with `fill` run inside one transaction on the new
    // database (false from `fill` abandons the build). The folder is not synced: SyncFolder once
    // after the files a start creates. On false, `problem` says why and no target is made.
    static bool Build(const std::filesystem::path& target, const std::function<bool(sqlite3*)>& fill,
                      std::string& problem);

    // Builds `target` as Build does, syncs its folder and opens it for reading and writing; null
    // (with `problem` said) when any step fails.
    static sqlite3* Make(const std::filesystem::path& target, const std::function<bool(sqlite3*)>& fill,
                         std::string& problem);

    // Removes the temporary file of a cut build and, when the target is absent, the journals it
    // left: a journal without its database belongs to nothing and must not be read into a new one.
    static void RemoveLeftovers(const std::filesystem::path& target);

    // Makes the renames into `folder` lasting.
    static void SyncFolder(const std::filesystem::path& folder);

    // Whether `target` exists (a node of any kind, a dangling link included).
    static bool Exists(const std::filesystem::path& target);
};

}  // namespace engine
