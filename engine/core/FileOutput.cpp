/*
 * Replaces a whole file by writing its bytes to a new file in the same folder and renaming that
 * over the target. Write runs CanWrite, CreateBeside, WriteAll, fsync, close, rename and
 * SyncFolder in that order, and the first failing step up to the rename decides the message.
 * Sharing a folder keeps both names on one file system, which rename needs in order to swap them
 * in a single step.
 */
#include "engine/core/FileOutput.h"

#include "engine/core/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string Reason(int error) {
    return std::strerror(error);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// write may take fewer bytes than asked, so the view advances by what was taken: of 10 bytes with
// 4 written, the next call gets the last 6. On false, errno holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A new file beside the target that nobody else writes: an existing name (a leftover of a
// killed run) is skipped, never reused.
int CreateBeside(const std::filesystem::path& target, std::filesystem::path& created) {
    // For target "a.txt" and process 42 the names tried are "a.txt.tmp.42", "a.txt.tmp.42.1" and
    // so on up to "a.txt.tmp.42.99". Only a taken name leads to the next; another error returns -1
    // at once.
    for (int n = 0; n < 100; ++n) {
        std::filesystem::path candidate = target;
        candidate += ".tmp." + std::to_string(::getpid()) + (n ? "." + std::to_string(n) : "");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            created = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The rename is on the disk only once the folder is; a folder that cannot be synced still has
// the whole new file or the whole old one.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool FileOutput::CanWrite(const std::filesystem::path& target, std::string& problem) {
    struct stat folder {};
    // stat follows links, so a folder reached through one is accepted, while the lstat below sees
    // the target itself and can refuse a link.
    if (::stat(FolderOf(target).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        problem = "cannot write " + Quoted(target) + ": its folder does not exist";
        return false;
    }
    struct stat node {};
    if (::lstat(target.c_str(), &node) != 0) {
        if (errno == ENOENT && !FileInput::OnKernelView(FolderOf(target))) return true;
        if (errno == ENOENT) {
            problem = "will not write " + Quoted(target) + ": its folder is a kernel view";
            return false;
        }
        problem = "cannot write " + Quoted(target) + ": " + Reason(errno);
        return false;
    }
    if (S_ISREG(node.st_mode)) {
        if (!FileInput::OnKernelView(target)) return true;
        problem = "will not write " + Quoted(target) + ": it is a kernel view, not a stored file";
        return false;
    }
    problem = "will not write " + Quoted(target) + ": it is " + KindOf(node.st_mode) +
              ", and only a regular file is written";
    return false;
}

bool FileOutput::Write(const std::filesystem::path& target, std::string_view bytes, std::string& problem) {
    if (!CanWrite(target, problem)) return false;
    std::filesystem::path temporary;
    const int fd = CreateBeside(target, temporary);
    if (fd < 0) {
        problem =
            "cannot write " + Quoted(target) + ": cannot create a file beside it (" + Reason(errno) + ")";
        return false;
    }
    // A file that is replaced keeps its permissions.
    struct stat old {};
    // Done before the rename, so the new file takes over the name with its permissions already in
    // place. The mask drops the file type bits that st_mode also carries.
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno.
    int error = ok ? 0 : errno;
    // close can report a late write error, so it counts as a failure; after an earlier failure the
    // first error is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        problem = "cannot write " + Quoted(target) + ": " + Reason(error) + "; the file is left as it was";
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

}  // namespace engine
