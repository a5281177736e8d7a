#pragma once

#include <filesystem>
#include <string>

// One running copy of the game per data folder: two copies on one folder would each save their
// own state over the other's, key by key. An advisory lock (flock) on a file in the folder is
// taken at start and held until the process ends; the system drops it when the process dies,
// so a crashed copy never leaves the folder locked.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "hangar.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False, with the problem naming the folder, when another process holds the folder. A
    // folder that cannot be locked at all (no lock support) is logged and played unguarded.
    bool Take(const std::filesystem::path& folder, std::string& problem);

  private:
    int fd_ = -1;
};
