#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "app/HangarProcess.h"
#include "support/TestWorld.h"

// The files the game reads or appends to from outside: a script, and the remote configuration,
// achievements and device log of the data folder. A device, a pipe, a link or an oversized file
// in their place is refused at once with a line, nothing is written through a link, and nothing
// large is taken into memory.
namespace {

namespace fs = std::filesystem;

constexpr const char* kStart = "2026-03-01T10:00:00Z";
// What the game may hold; the address sanitizer's shadow memory and quarantine take about twice
// as much again (a file read whole from /dev/zero reached gigabytes).
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMaxResidentKb = 600 * 1024;
#else
constexpr long kMaxResidentKb = 200 * 1024;
#endif

enum class Kind { Device, Fifo, Link, Oversized };
constexpr Kind kKinds[] = {Kind::Device, Kind::Fifo, Kind::Link, Kind::Oversized};

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Device:
            return "device";
        case Kind::Fifo:
            return "pipe";
        case Kind::Link:
            return "link";
        case Kind::Oversized:
            return "oversized";
    }
    return "";
}

// The largest resident size of any child reaped so far, in KiB.
long LargestChildKb() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

class OutsideFilesTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    fs::path data = dir.path() / "data";
    // What a link points at: a file the game must leave as it is.
    fs::path target = dir.path() / "target.txt";

    void SetUp() override { std::ofstream(target) << "untouched\n"; }

    // Puts a node of the kind at `path`; an oversized file holds `bytes` of a valid beginning.
    void Make(const fs::path& path, Kind kind, const std::string& valid, size_t bytes) {
        switch (kind) {
            // The zero device itself where the machine lets a test make one; pointed at otherwise.
            case Kind::Device:
                if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                    fs::create_symlink("/dev/zero", path);
                break;
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Kind::Link:
                fs::create_symlink(target, path);
                break;
            case Kind::Oversized: {
                std::ofstream out(path);
                out << valid << std::string(bytes, ' ');
                break;
            }
        }
    }
    test::ProcessResult Run(const std::vector<std::string>& more) const {
        std::vector<std::string> args = {"--headless", "--offline",   "--seconds", "8",
                                         "--data-dir", data.string(), "--now",     kStart};
        args.insert(args.end(), more.begin(), more.end());
        return test::RunHangar(args, dir.path(), 60);
    }
};

// A script in each form is refused before anything runs: exit 2, the problem named, no data
// folder made.
TEST_F(OutsideFilesTest, AScriptThatIsNoSmallRegularFileIsRefusedAtOnce) {
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        const fs::path script = dir.path() / (std::string("script-") + Name(kind) + ".txt");
        ASSERT_NO_FATAL_FAILURE(Make(script, kind, "1 quit\n", 9u << 20));
        const auto began = std::chrono::steady_clock::now();
        const test::ProcessResult run =
            Run({"--script", kind == Kind::Device ? "/dev/zero" : script.string()});
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("cannot read script"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data));
    }
    // A script file with more commands than any play needs, all due at once.
    std::string many;
    for (int i = 0; i < 30000; ++i) many += "1 back\n";
    std::ofstream(dir.path() / "many.txt") << many;
    const test::ProcessResult run = Run({"--script", (dir.path() / "many.txt").string()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("more than the 20000"), std::string::npos) << run.err;
    EXPECT_LT(LargestChildKb(), kMaxResidentKb);
}

// The data folder's files in each form: the game starts, plays and quits as usual, says once
// which file it left alone, writes nothing through a link, and stays small.
TEST_F(OutsideFilesTest, TheDataFoldersFilesAreTakenOnlyAsSmallRegularFiles) {
    const struct {
        const char* name;
        const char* valid;
        const char* refusal;
    } files[] = {
        {"remote_config.json", R"({"event_details": ""})", "Remote configuration: cannot read"},
        {"achievements.json", R"({"unlocked": []})", "The achievements file is not read"},
        {"device.log", "I old line\n", "The device log is not written"},
    };
    const long before = LargestChildKb();
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        fs::remove_all(data);
        fs::create_directories(data);
        for (const auto& file : files)
            ASSERT_NO_FATAL_FAILURE(Make(data / file.name, kind, file.valid, 5u << 20));
        const auto began = std::chrono::steady_clock::now();
        const test::ProcessResult run = Run({});
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(45));
        EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
        for (const auto& file : files) {
            SCOPED_TRACE(file.name);
            // The device log is appended to, not read: an oversized one is only moved aside.
            if (kind == Kind::Oversized && std::string(file.name) == "device.log") continue;
            EXPECT_NE(run.err.find(file.refusal), std::string::npos) << run.err.substr(0, 2000);
        }
        EXPECT_EQ(test::ReadFile(target), "untouched\n");
    }
    if (before < kMaxResidentKb) {
        EXPECT_LT(LargestChildKb(), kMaxResidentKb);
    }
}

// The databases of the data folder: a link, a pipe or a device in their place is left as it
// is; the game plays on without keeping what they would hold.
TEST_F(OutsideFilesTest, TheDatabasesAreOpenedOnlyAsRegularFiles) {
    for (const Kind kind : {Kind::Device, Kind::Fifo, Kind::Link}) {
        SCOPED_TRACE(Name(kind));
        fs::remove_all(data);
        fs::create_directories(data);
        for (const char* name : {"prefs.sqlite3", "game_server.sqlite3", "store.sqlite3"})
            ASSERT_NO_FATAL_FAILURE(Make(data / name, kind, "", 0));
        const auto began = std::chrono::steady_clock::now();
        const test::ProcessResult run = Run({});
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(45));
        EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
        EXPECT_NE(run.err.find("nothing will be saved"), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_NE(run.err.find("Game server: cannot open"), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_NE(run.err.find("Store: cannot open"), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_EQ(test::ReadFile(target), "untouched\n");
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(data / "prefs.sqlite3")));
    }
}

}  // namespace
