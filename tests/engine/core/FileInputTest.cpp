/*
 * Runs FileInput's bounded read and its opening for append against the kinds of node a path can
 * lead to. Both tests lay out a temporary folder with plain files, links and a pipe, add paths
 * from /dev and /proc, and walk a table of cases through one call. A row passes when the result
 * and the problem text agree, and the append test reads the files back to show what was touched.
 */
#include "engine/core/FileInput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "app/HangarProcess.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::FileInput;
using Outcome = FileInput::Outcome;

// Each kind of node the game may find where it expects a small file: only a regular file on a
// disk within the bound is read, and nothing waits on a pipe or a device.
TEST(FileInput, ReadsOnlyARegularStoredFileWithinItsBound) {
    test::TempDir dir;
    const fs::path small = dir.path() / "small.json";
    std::ofstream(small) << R"({"a":1})";
    const fs::path large = dir.path() / "large.json";
    // One byte more than the 4096 passed to Read below, so this is the smallest file that must be
    // refused.
    std::ofstream(large) << std::string(4097, 'x');
    fs::create_symlink(small, dir.path() / "link");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        Outcome outcome;
        const char* said;
    };
    const Case cases[] = {
        {small, Outcome::Read, ""},
        {dir.path() / "absent.json", Outcome::Absent, ""},
        {large, Outcome::Refused, "4097 bytes"},
        {dir.path() / "link", Outcome::Refused, "symbolic link"},
        {dir.path() / "dangling", Outcome::Refused, "symbolic link"},
        {dir.path() / "fifo", Outcome::Refused, "a pipe"},
        {"/dev/zero", Outcome::Refused, "a device"},
        {"/proc/self/status", Outcome::Refused, "kernel view"},
        {dir.path(), Outcome::Refused, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Starts filled so that the absent and refused rows also prove that Read empties it.
        std::string bytes = "left over";
        std::string problem;
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(FileInput::Read(c.file, 4096, bytes, problem), c.outcome) << problem;
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
        // An empty text is found at position 0 of any string, so the Read and Absent rows leave
        // the problem unchecked.
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        EXPECT_EQ(bytes, c.outcome == Outcome::Read ? R"({"a":1})" : "");
    }
}

// Appending never goes through a link to its target, never waits for a pipe's reader, and
// creates the file when it is absent.
TEST(FileInput, AppendsOnlyToARegularFile) {
    test::TempDir dir;
    const fs::path target = dir.path() / "target.txt";
    std::ofstream(target) << "target";
    fs::create_symlink(target, dir.path() / "link");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        bool opened;
    };
    for (const Case& c :
         {Case{dir.path() / "new.log", true}, Case{target, true}, Case{dir.path() / "link", false},
          Case{dir.path() / "fifo", false}, Case{"/dev/null", false}, Case{"/proc/self/comm", false}}) {
        SCOPED_TRACE(c.file.string());
        std::string problem;
        const int fd = FileInput::OpenForAppend(c.file, problem);
        EXPECT_EQ(fd >= 0, c.opened) << problem;
        EXPECT_EQ(problem.empty(), c.opened) << problem;
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "+", 1), 1);
            ::close(fd);
        }
    }
    // One plus comes from the row that opens the target directly; a second would mean the link row
    // had reached it, and a lost "target" that the open had truncated.
    EXPECT_EQ(test::ReadFile(target), "target+");
    EXPECT_EQ(test::ReadFile(dir.path() / "new.log"), "+");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
}

}  // namespace
