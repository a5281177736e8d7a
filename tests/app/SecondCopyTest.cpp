#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "app/HangarProcess.h"
#include "support/TestWorld.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A copy of the game left running in the background until it is killed.
class RunningCopy {
  public:
    explicit RunningCopy(std::vector<std::string> args) : pid_(test::SpawnHangarQuietly(std::move(args))) {}
    ~RunningCopy() { Kill(); }
    bool started() const { return pid_ > 0; }
    // True when it was still running.
    bool Kill() {
        if (pid_ <= 0) return false;
        int status = 0;
        const bool running = waitpid(pid_, &status, WNOHANG) == 0;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return running;
    }

  private:
    pid_t pid_ = -1;
};

// Whether some process holds the folder's lock file; an absent file counts as free.
bool Held(const fs::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Waits (a bounded number of short polls) for another process to take the lock.
bool WaitUntilHeld(const fs::path& lockFile) {
    for (int i = 0; i < 1000; ++i) {
        if (Held(lockFile)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> Args(const fs::path& data, const char* seconds) {
    return {"--headless", "--offline",   "--seconds", seconds,
            "--data-dir", data.string(), "--now",     "2026-03-01T10:00:00Z"};
}

TEST(SecondCopyTest, ASecondCopyOnTheSameFolderIsRefusedWhileTheFirstRuns) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path other = dir.path() / "other";
    const fs::path dump = dir.path() / "second.json";

    RunningCopy first(Args(data, "1000000"));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(WaitUntilHeld(data / "hangar.lock")) << "the first copy never took the folder";

    std::vector<std::string> second = Args(data, "1");
    second.insert(second.end(), {"--dump-state", dump.string()});
    const test::ProcessResult refused = test::RunHangar(second, dir.path());
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("another copy of the game is using the data folder '" + data.string() + "'"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(dump));

    // Another folder is another player: it plays beside the first copy.
    const test::ProcessResult beside = test::RunHangar(Args(other, "1"), dir.path());
    EXPECT_EQ(beside.exitCode, 0) << beside.err;

    // A copy that dies holds nothing: the folder is free for the next start.
    ASSERT_TRUE(first.Kill()) << "the first copy ended before the second was tried";
    const test::ProcessResult next = test::RunHangar(second, dir.path());
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(fs::exists(dump));
    EXPECT_FALSE(Held(data / "hangar.lock"));
}

// Another program (not a copy of the game) in the middle of a write on the store: every save of
// the run fails at once and is logged, the frames go on, and the store is left whole.
TEST(SecondCopyTest, AStoreHeldByAnotherProgramDoesNotHoldUpTheGame) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    ASSERT_EQ(test::RunHangar(Args(data, "2"), dir.path()).exitCode, 0);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto began = std::chrono::steady_clock::now();
    const test::ProcessResult held = test::RunHangar(Args(data, "30"), dir.path());
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(held.exitCode, 0) << held.err;
    EXPECT_NE(held.err.find("database is locked"), std::string::npos) << held.err;
    // A wait of seconds per save would add up to half a minute here.
    EXPECT_LT(wallSeconds, 10) << held.err;

    const test::ProcessResult after = test::RunHangar(Args(data, "2"), dir.path());
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.err.find("database is locked"), std::string::npos) << after.err;
}

}  // namespace
