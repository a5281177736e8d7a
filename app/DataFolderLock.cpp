/*
 * Opens or creates a lock file in the folder and asks the system for an exclusive lock without
 * waiting. Only a lock already held elsewhere makes Take return false; failing to open or lock the
 * file for another reason is logged and counts as success, with fd_ left at -1. A lock that is won
 * lives as long as its open descriptor, so fd_ keeps it until the destructor closes it.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Debug.h"

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::Take(const std::filesystem::path& folder, std::string& problem) {
    const std::filesystem::path file = folder / kFileName;
    // Not inherited by programs the game starts, which would otherwise hold the folder after it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Debug::LogWarning("cannot open the lock file '" + file.string() + "' (" +
                                  std::strerror(errno) +
                                  "); another copy of the game on this folder would not be noticed");
        return true;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return true;
    }
    // Kept before close, which may overwrite errno while the reason is still to be compared and
    // printed.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        problem = "another copy of the game is using the data folder '" + folder.string() +
                  "'; close it first, or give this one another folder with --data-dir";
        return false;
    }
    engine::Debug::LogWarning("cannot lock the data folder '" + folder.string() + "' (" +
                              std::strerror(error) +
                              "); another copy of the game on it would not be noticed");
    return true;
}
