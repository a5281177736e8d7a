#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Files the game reads or appends to, from outside its control (a script, a file of the data
// folder). Each is opened without following a symbolic link and without waiting on a pipe or a
// device, must be a regular file on a disk (not a kernel view such as /proc or /sys), and its
// size is checked before anything is read: nothing hangs, nothing is written through a link and
// nothing larger than the caller's bound is taken into memory.
class FileInput {
  public:
    enum class Outcome { Read, Absent, Refused };

    // The whole file into `bytes`; on Refused, `problem` says why.
    static Outcome Read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                        std::string& problem);
    // A descriptor open for appending (the file is created when absent), or -1 with `problem`.
    static int OpenForAppend(const std::filesystem::path& file, std::string& problem);
    // Whether a database may be opened at `file`: absent (it is made), or a regular file on a disk
    // that is not a symbolic link. False with `problem` otherwise.
    static bool UsableForDatabase(const std::filesystem::path& file, std::string& problem);
    // Whether the open file lies on a kernel view (/proc, /sys and the like), where a "file" of
    // size 0 can stand for anything.
    static bool OnKernelView(int fd);
    // The same for a path (its folder when it does not exist yet).
    static bool OnKernelView(const std::filesystem::path& path);
};

}  // namespace engine
