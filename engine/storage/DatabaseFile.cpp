/*
 * Builds a SQLite file under a temporary name and renames it into place once it is complete. Build
 * clears leftovers, lets Fill write the tables in one transaction and close the connection, syncs
 * the file and then renames it; a failure on the way removes the temporary file and its journals.
 * Make adds the folder sync and opens the result. The order matters: the rename must come after
 * both the close and the sync, or the target's name could stand for unfinished content.
 */
#include "engine/storage/DatabaseFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path with = path;
    with += suffix;
    return with;
}

void RemoveWithJournals(const std::filesystem::path& path) {
    ::unlink(path.c_str());
    for (const char* suffix : kJournalSuffixes) ::unlink(WithSuffix(path, suffix).c_str());
}

bool Exec(sqlite3* db, const char* sql, std::string& problem) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    problem = std::string(sqlite3_errmsg(db)) + " during " + sql;
    return false;
}

// The close stands left of && so that it runs even when the sync failed.
bool SyncFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Writes the new database; the connection is closed on return, so the write-ahead log has been
// folded into the file and removed.
bool Fill(const std::filesystem::path& building, const std::function<bool(sqlite3*)>& fill,
          std::string& problem) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(building.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        // A failed open can still hand back a connection, which carries the message and has to be
        // closed; closing null does nothing.
        problem = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    // The journal mode cannot change to write-ahead inside a transaction, so it is set before
    // BEGIN. The mode is stored in the file and holds for later connections.
    bool ok = Exec(db, "PRAGMA synchronous=OFF", problem) && Exec(db, "PRAGMA journal_mode=WAL", problem) &&
              Exec(db, "BEGIN IMMEDIATE", problem);
    if (ok && !fill(db)) {
        problem = std::string("the tables could not be written (") + sqlite3_errmsg(db) + ")";
        ok = false;
    }
    ok = ok && Exec(db, "COMMIT", problem);
    // SQLite refuses this close while a statement made by fill is not finalized. sqlite3_close_v2
    // then lets the connection go once the last statement is finalized. After a failed fill the
    // close also rolls back the open transaction.
    if (sqlite3_close(db) != SQLITE_OK) {
        problem = "cannot close the new file";
        sqlite3_close_v2(db);
        return false;
    }
    // A log that outlived the close would not follow the file through the rename.
    struct stat log {};
    if (ok && ::lstat(WithSuffix(building, "-wal").c_str(), &log) == 0) {
        problem = "the new file's log was not folded into it";
        return false;
    }
    return ok;
}

}  // namespace

std::filesystem::path DatabaseFile::BuildPath(const std::filesystem::path& target) {
    return WithSuffix(target, ".new");
}

bool DatabaseFile::Exists(const std::filesystem::path& target) {
    struct stat node {};
    return ::lstat(target.c_str(), &node) == 0;
}

void DatabaseFile::RemoveLeftovers(const std::filesystem::path& target) {
    RemoveWithJournals(BuildPath(target));
    // Beside an existing target the journals may hold commits not yet folded into it, so they
    // stay.
    if (Exists(target)) return;
    for (const char* suffix : kJournalSuffixes) ::unlink(WithSuffix(target, suffix).c_str());
}

bool DatabaseFile::Build(const std::filesystem::path& target, const std::function<bool(sqlite3*)>& fill,
                         std::string& problem) {
    if (Exists(target)) {
        problem = "'" + target.string() + "' exists";
        return false;
    }
    RemoveLeftovers(target);
    const std::filesystem::path building = BuildPath(target);
    if (!Fill(building, fill, problem) || !SyncFile(building)) {
        // Fill gives a reason for each of its failures, so an empty problem here means that the
        // sync failed.
        if (problem.empty()) problem = std::string("cannot sync the new file (") + std::strerror(errno) + ")";
        RemoveWithJournals(building);
        return false;
    }
    if (::rename(building.c_str(), target.c_str()) != 0) {
        problem = std::string("cannot put the new file in place (") + std::strerror(errno) + ")";
        RemoveWithJournals(building);
        return false;
    }
    return true;
}

sqlite3* DatabaseFile::Make(const std::filesystem::path& target, const std::function<bool(sqlite3*)>& fill,
                            std::string& problem) {
    if (!Build(target, fill, problem)) return nullptr;
    SyncFolder(target.parent_path());
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a target that vanished after the rename is an error and not a
    // new empty database.
    if (sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK)
        return db;
    problem = db ? sqlite3_errmsg(db) : "cannot open the new file";
    sqlite3_close(db);
    return nullptr;
}

void DatabaseFile::SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace engine
