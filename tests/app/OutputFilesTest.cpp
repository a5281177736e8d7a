/*
 * Runs the game executable with different kinds of output target and checks what is on disk
 * afterwards. Each test has its own temporary folder with the data folder inside it, and Args
 * builds the common headless command line. Targets that must be refused end with exit code 2
 * before the data folder exists, while a regular file is replaced and keeps its mode. The last
 * test plays on a full tmpfs and compares the notification schedule before and after.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/HangarProcess.h"
#include "support/CheckoutPaths.h"
#include "support/TestWorld.h"

// What the game writes as whole files (--dump-state, --screenshot, the notification schedule):
// only regular files are replaced, and a write that fails leaves the old file as it was.
namespace {

namespace fs = std::filesystem;

constexpr const char* kStart = "2026-03-01T10:00:00Z";

// The kind of node at path without following a link: 'f' file, 'l' link, 'c' device, 'p' pipe,
// 'd' folder, '-' nothing.
char KindAt(const fs::path& path) {
    struct stat node {};
    // lstat looks at the link itself, so a dangling link gives 'l' and not '-'. A failure of any
    // sort counts as nothing there.
    if (::lstat(path.c_str(), &node) != 0) return '-';
    if (S_ISLNK(node.st_mode)) return 'l';
    if (S_ISREG(node.st_mode)) return 'f';
    if (S_ISCHR(node.st_mode)) return 'c';
    if (S_ISFIFO(node.st_mode)) return 'p';
    if (S_ISDIR(node.st_mode)) return 'd';
    return '?';
}

// Finds temporary files that a write left behind, by ".tmp" anywhere in the name. It looks only in
// the folder itself, not in subfolders, and directory_iterator throws if the folder does not
// exist.
std::vector<std::string> LeftoversIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

class OutputFilesTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Built from dir, so it must stay declared after it. Nothing creates the folder here, which
    // lets a test tell from its existence whether a run got going.
    fs::path data = dir.path() / "data";

    std::vector<std::string> Args(double seconds, const std::string& now = kStart) const {
        return {"--headless", "--offline",   "--seconds", std::to_string(seconds),
                "--data-dir", data.string(), "--now",     now};
    }
};

TEST_F(OutputFilesTest, TargetsThatAreNotRegularFilesAreRefusedBeforeAnythingRuns) {
    std::ofstream(dir.path() / "real.json") << "keep me";
    fs::create_symlink(dir.path() / "real.json", dir.path() / "link");
    fs::create_symlink("/dev/null", dir.path() / "null-link");
    fs::create_symlink(dir.path() / "absent.json", dir.path() / "dangling");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder");
    // kind is what KindAt must still find after the run, and named is the reason the refusal must
    // print. The last case needs both: lstat reports /proc/self/comm as a regular file, yet it has
    // to be refused.
    struct Case {
        std::string target;
        char kind;
        const char* named;
    };
    const Case cases[] = {
        {"/dev/null", 'c', "it is a device"},
        {(dir.path() / "link").string(), 'l', "it is a symbolic link"},
        {(dir.path() / "null-link").string(), 'l', "it is a symbolic link"},
        {(dir.path() / "dangling").string(), 'l', "it is a symbolic link"},
        {(dir.path() / "fifo").string(), 'p', "it is a pipe"},
        {(dir.path() / "folder").string(), 'd', "it is a folder"},
        {"/proc/self/comm", 'f', "it is a kernel view"},
    };
    // Without HANGAR_WINDOW the targets are tried with --dump-state alone.
    std::vector<std::string> options = {"--dump-state"};
#if HANGAR_WINDOW
    options.push_back("--screenshot");
#endif
    for (const std::string& option : options) {
        for (const Case& c : cases) {
            std::vector<std::string> args = Args(1);
            args.insert(args.end(), {option, c.target});
            const test::ProcessResult run = test::RunHangar(args, dir.path());
            EXPECT_EQ(run.exitCode, 2) << option << " " << c.target << ": " << run.err;
            EXPECT_NE(run.err.find(option + ": will not write '" + c.target + "': " + c.named),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(KindAt(c.target), c.kind) << c.target;
            // The folder is not removed between cases, so one run that creates it makes the later
            // cases fail here too.
            EXPECT_FALSE(fs::exists(data)) << "the run started for " << c.target;
        }
    }
    // Nothing was written through the link, and the dangling link did not bring its target into
    // being.
    EXPECT_EQ(test::ReadFile(dir.path() / "real.json"), "keep me");
    EXPECT_EQ(KindAt(dir.path() / "absent.json"), '-');
    EXPECT_TRUE(LeftoversIn(dir.path()).empty());
}

TEST_F(OutputFilesTest, AnExistingRegularFileIsReplacedWholeAndKeepsItsPermissions) {
    const fs::path dump = dir.path() / "state.json";
    std::ofstream(dump) << "an old report that is longer than nothing";
    // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so a
    // replacement that lost the old mode would show.
    fs::permissions(dump, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> args = Args(2);
    args.insert(args.end(), {"--dump-state", dump.string()});
    const test::ProcessResult run = test::RunHangar(args, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(test::ReadFile(dump), nullptr, false);
    ASSERT_TRUE(report.is_object()) << test::ReadFile(dump);
    // Eighteen characters leave out the last digit of the seconds, so a clock anywhere from
    // 10:00:00 to 10:00:09 passes after the 2 seconds of play.
    EXPECT_EQ(report.value("now", "").substr(0, 18), "2026-03-01T10:00:0");
    EXPECT_EQ(fs::status(dump).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(LeftoversIn(dir.path()).empty());
}

// A run on a data folder whose filesystem is full: a private 1 MiB tmpfs filled to the last
// block, in a mount namespace of its own (root only), with the folder's files copied in and out.
class FullDiskTest : public OutputFilesTest {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so PlayOnFullDisk is reached only
        // where a mount namespace can be made.
        if (std::system("unshare -m true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "cannot make a mount namespace here (needs root and unshare)";
    }

    // Gives -1 when the script around the game fails. The data folder must exist already, because
    // the script copies it into the mount. dd stops with an error once the space is used up, hence
    // the "|| true" under set -e. set -e is off while the game runs, so a failing game does not
    // stop the copy back. The filler goes first, which keeps it out of the data folder.
    int PlayOnFullDisk(double seconds, const std::string& now, const fs::path& dump) const {
        const fs::path mount = dir.path() / "full";
        fs::create_directories(mount);
        std::string game = std::string("'") + test::HangarExecutable() + "'";
        // The argument that names the data folder is swapped for the mount, while the dump path
        // stays as given.
        for (const std::string& a : Args(seconds, now))
            game += " '" + (a == data.string() ? mount.string() : a) + "'";
        game += " --dump-state '" + dump.string() + "'";
        const std::string script = "set -e; cd '" + dir.path().string() +
                                   "'; mount -t tmpfs -o size=1m tmpfs full; cp -a data/. full/; "
                                   "dd if=/dev/zero of=full/filler bs=4096 2>/dev/null || true; "
                                   "set +e; " +
                                   game +
                                   " >out.txt 2>err.txt; echo $? >rc.txt; set -e; "
                                   "rm full/filler; rm -rf data; mkdir data; cp -a full/. data/";
        if (std::system(("unshare -m sh -c \"" + script + "\"").c_str()) != 0) return -1;
        return std::stoi(test::ReadFile(dir.path() / "rc.txt"));
    }
};

TEST_F(FullDiskTest, ANotificationScheduleThatCannotBeWrittenKeepsTheLastOne) {
    const test::ProcessResult first = test::RunHangar(Args(5), dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string schedule = test::ReadFile(data / "notifications.json");
    const auto written = nlohmann::json::parse(schedule, nullptr, false);
    ASSERT_TRUE(written.is_array() && !written.empty()) << schedule;

    // A day later the quit schedules other fire times, which the full disk cannot take.
    const fs::path dump = dir.path() / "state.json";
    ASSERT_EQ(PlayOnFullDisk(5, "2026-03-02T10:00:00Z", dump), 0) << test::ReadFile(dir.path() / "err.txt");
    const std::string err = test::ReadFile(dir.path() / "err.txt");
    EXPECT_NE(err.find("Notifications: cannot write"), std::string::npos) << err;
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_EQ(test::ReadFile(data / "notifications.json"), schedule);
    // The script copied the whole mount back, so a temporary file left on the full disk would turn
    // up here.
    EXPECT_TRUE(LeftoversIn(data).empty());
    // The game played on: the report is off the full disk and shows the day-later clock.
    const auto report = nlohmann::json::parse(test::ReadFile(dump), nullptr, false);
    EXPECT_EQ(report.value("now", "").substr(0, 18), "2026-03-02T10:00:0");

    // With room again the next quit writes its schedule.
    const test::ProcessResult later = test::RunHangar(Args(5, "2026-03-03T10:00:00Z"), dir.path());
    ASSERT_EQ(later.exitCode, 0) << later.err;
    // The fire time looked for is two hours after the 10:00:00 start; leaving out the last digit
    // allows for the few seconds of play.
    EXPECT_NE(test::ReadFile(data / "notifications.json").find("2026-03-03T12:00:0"), std::string::npos);
}

}  // namespace
