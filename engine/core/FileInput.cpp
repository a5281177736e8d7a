/*
 * Opens files by path without following a final link and judges the opened descriptor rather than
 * the name, so in Read and OpenForAppend the node that was checked is the one used. Each entry
 * point opens, turns an open error into text with OpenProblem, then lets Refusal test the node's
 * kind and file system. A Descriptor holds the number meanwhile, so early returns close it. No
 * state is kept between calls.
 */
#include "engine/core/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The file systems that hand out made-up files rather than stored ones.
bool KernelFileSystem(const struct statfs& fs) {
    // Matched against f_type, the number statfs reports for the kind of file system; a kind that
    // is not listed counts as stored.
    constexpr long kProc = 0x9fa0, kSys = 0x62656572, kDebug = 0x64626720, kTrace = 0x74726163,
                   kSecurity = 0x73636673, kCgroup = 0x27e0eb, kCgroup2 = 0x63677270, kDevPts = 0x1cd1,
                   kBpf = 0xcafe4a11, kConfig = 0x62656570;
    const long type = static_cast<long>(fs.f_type);
    for (long kernel : {kProc, kSys, kDebug, kTrace, kSecurity, kCgroup, kCgroup2, kDevPts, kBpf, kConfig})
        if (type == kernel) return true;
    return false;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Owns one open descriptor and closes it at the end of the scope; a negative number means nothing
// to close. Copying is barred because two owners would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Why an open node is not a file the game takes; empty when it is one.
std::string Refusal(int fd, const std::filesystem::path& file) {
    struct stat node {};
    if (::fstat(fd, &node) != 0) return Quoted(file) + ": " + std::strerror(errno);
    if (!S_ISREG(node.st_mode))
        return Quoted(file) + ": it is " + KindOf(node.st_mode) + ", and only a regular file is taken";
    if (FileInput::OnKernelView(fd)) return Quoted(file) + ": it is a kernel view, not a stored file";
    return {};
}

// Takes the error as a value, since building the message may change errno.
std::string OpenProblem(const std::filesystem::path& file, int error) {
    if (error == ELOOP) return Quoted(file) + ": it is a symbolic link, which is not followed";
    return Quoted(file) + ": " + std::strerror(error);
}

}  // namespace

bool FileInput::OnKernelView(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && KernelFileSystem(fs);
}

bool FileInput::OnKernelView(const std::filesystem::path& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) == 0) return KernelFileSystem(fs);
    // statfs fails for a path that does not exist yet, so the folder that would hold it is asked
    // instead. For "save.db" the parent is empty and becomes ".", the working folder.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    return ::statfs(folder.c_str(), &fs) == 0 && KernelFileSystem(fs);
}

FileInput::Outcome FileInput::Read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                                   std::string& problem) {
    bytes.clear();
    // O_NONBLOCK lets the open of a pipe with no writer return at once, so Refusal can name it;
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT) return Outcome::Absent;
        problem = OpenProblem(file, errno);
        return Outcome::Refused;
    }
    problem = Refusal(fd.get(), file);
    if (!problem.empty()) return Outcome::Refused;
    struct stat node {};
    ::fstat(fd.get(), &node);
    // A file of exactly maxBytes passes. Checked before the resize, so the bound also limits the
    // memory taken.
    if (static_cast<unsigned long long>(node.st_size) > maxBytes) {
        problem = Quoted(file) + " holds " + std::to_string(node.st_size) + " bytes, more than the " +
                  std::to_string(maxBytes) + " taken";
        return Outcome::Refused;
    }
    bytes.resize(static_cast<size_t>(node.st_size));
    size_t got = 0;
    // A file that grows while it is read is cut at the bound, not followed.
    char extra = 0;
    // Once the buffer is full, one more byte is asked for to find the end. With st_size 5, a read
    // of 5 is followed by a read into `extra`: 0 ends the loop, 1 means the file grew and is
    // refused.
    for (;;) {
        char* into = got < bytes.size() ? bytes.data() + got : &extra;
        const size_t want = got < bytes.size() ? bytes.size() - got : 1;
        const ssize_t n = ::read(fd.get(), into, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = Quoted(file) + ": " + std::strerror(errno);
            bytes.clear();
            return Outcome::Refused;
        }
        if (n == 0) break;
        if (got >= bytes.size()) {
            problem = Quoted(file) + " grew past its size while it was read";
            bytes.clear();
            return Outcome::Refused;
        }
        got += static_cast<size_t>(n);
    }
    // A file that shrank ends early: with 10 bytes expected and 7 read, the 3 unfilled ones are
    // dropped.
    bytes.resize(got);
    return Outcome::Read;
}

bool FileInput::UsableForDatabase(const std::filesystem::path& file, std::string& problem) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno != ENOENT) {
            problem = OpenProblem(file, errno);
            return false;
        }
        if (!OnKernelView(file)) return true;
        problem = Quoted(file) + ": its folder is a kernel view, not a disk";
        return false;
    }
    problem = Refusal(fd.get(), file);
    return problem.empty();
}

int FileInput::OpenForAppend(const std::filesystem::path& file, std::string& problem) {
    Descriptor fd(::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (fd.get() < 0) {
        problem = OpenProblem(file, errno);
        return -1;
    }
    problem = Refusal(fd.get(), file);
    if (!problem.empty()) return -1;
    // From here the caller must close the descriptor; without the release the destructor would
    // close it on return.
    return fd.release();
}

}  // namespace engine
