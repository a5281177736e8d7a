/*
 * Checks that logged text cannot break out of its line and that the log is written to a regular
 * file and nothing else. Escaped is tested directly on strings, Write through real files, links
 * and pipes in a temporary folder. The second test redirects the application's static data path
 * for each case and restores it at the end, because later tests share it.
 */
#include "platform/DeviceLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/HangarProcess.h"
#include "engine/core/Application.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// One call is one line of the log file, whatever the text carries.
TEST(DeviceLog, EscapesLineControlAndDirectionCharacters) {
    // The text is a std::string because one row contains a NUL byte, which would end a C string
    // early; that row passes its length of 16 explicitly.
    struct Case {
        std::string text;
        const char* written;
    };
    const Case cases[] = {
        {"plain text, é and — kept", "plain text, é and — kept"},
        {"one\r\ntwo", "one\\r\\ntwo"},
        {std::string("nul\0esc\x1b[2J del\x7f", 16), "nul\\x00esc\\x1b[2J del\\x7f"},
        {"right\u202eto left", "right\\u202eto left"},
        {"line\u2028para\u2029next\u0085", "line\\u2028para\\u2029next\\u0085"},
        {"marks\u200e\u200f\u061c isolates\u2066\u2069", "marks\\u200e\\u200f\\u061c isolates\\u2066\\u2069"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::DeviceLog::Escaped(c.text), c.written) << c.written;
}

// The file is appended to only when it is a regular file: a link's target is never written and
// a pipe in its place never holds the game up.
TEST(DeviceLog, AppendsOnlyToARegularFileOfTheDataFolder) {
    test::TempDir dir;
    const fs::path previous = engine::Application::persistentDataPath();
    const fs::path target = dir.path() / "elsewhere.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // case runs.
    std::ofstream(target) << "untouched\n";
    struct Case {
        const char* kind;
        bool written;
    };
    for (const Case c :
         {Case{"file", true}, Case{"link", false}, Case{"fifo", false}, Case{"folder", false}}) {
        SCOPED_TRACE(c.kind);
        const fs::path folder = dir.path() / c.kind;
        fs::create_directories(folder);
        const fs::path log = folder / platform::DeviceLog::kFileName;
        if (std::string(c.kind) == "link") fs::create_symlink(target, log);
        if (std::string(c.kind) == "fifo") {
            // Opening a pipe for writing normally blocks until a reader comes, and there is none
            // here. The time limit below turns such a wait into a failure.
            ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
        }
        if (std::string(c.kind) == "folder") fs::create_directories(log);
        engine::Application::SetPersistentDataPath(folder);
        const auto began = std::chrono::steady_clock::now();
        platform::DeviceLog::Write(engine::LogLevel::Info, "first\nsecond");
        platform::DeviceLog::Write(engine::LogLevel::Info, "third");
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
        if (c.written) {
            // Two calls give two lines: the line break inside the first text is written as a
            // backslash and an n.
            EXPECT_EQ(test::ReadFile(log), "I first\\nsecond\nI third\n");
        }
        EXPECT_EQ(platform::DeviceLog::lines().back().text, "third") << "kept in memory all the same";
    }
    EXPECT_EQ(test::ReadFile(target), "untouched\n");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link" / platform::DeviceLog::kFileName));
    engine::Application::SetPersistentDataPath(previous);
}

}  // namespace
