#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/storage/DatabaseFile.h"
#include "foundations/ENUM_prefsKeys.h"

namespace {

namespace fs = std::filesystem;
using scenario::ScenarioRun;

// The game's database files in its data folder.
constexpr const char* kDatabases[] = {"prefs.sqlite3", "store.sqlite3", "game_server.sqlite3"};

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

bool SplashShows(const nlohmann::json& dump) {
    return dump["state"]["SplashManager"]["splashScreenPage"].get<bool>();
}

void Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A first start cut by a power cut at each stage of making its files leaves the next start
// opening them cleanly and playing the tutorial.
TEST(FreshInstallFilesTest, AStartCutWhileMakingItsFilesLeavesTheNextStartPlaying) {
    struct Case {
        const char* name;
        void (*leave)(const fs::path& file);
    };
    const Case cases[] = {
        {"build cut while filling",
         [](const fs::path& file) {
             std::ofstream(engine::DatabaseFile::BuildPath(file)) << "SQLite format 3";
             std::ofstream(engine::DatabaseFile::BuildPath(file).string() + "-journal") << "partial";
         }},
        {"build cut before the rename",
         [](const fs::path& file) { Exec(engine::DatabaseFile::BuildPath(file), "CREATE TABLE t(v TEXT)"); }},
        {"log without its file",
         [](const fs::path& file) { std::ofstream(file.string() + "-wal") << "torn"; }},
        {"empty file of an earlier build", [](const fs::path& file) { std::ofstream{file}; }},
        {"header with no tables", [](const fs::path& file) { Exec(file, "PRAGMA journal_mode=WAL"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioRun run;
        fs::create_directories(run.dataDir());
        for (const char* name : kDatabases) c.leave(run.dataDir() / name);

        const test::ProcessResult played = run.Play(6);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump["scene"], "mainScene");
        EXPECT_FALSE(SplashShows(dump));
        EXPECT_EQ(dump["state"]["TutorialManager"]["currentTutorialId"], 1);
        EXPECT_FALSE(dump["state"]["TutorialManager"]["description"].get<std::string>().empty());
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::NotificationPermission), "1") << "the start's saves are kept";
        EXPECT_EQ(run.IntegrityCheck(), "ok");
        for (const char* name : kDatabases)
            EXPECT_FALSE(fs::exists(engine::DatabaseFile::BuildPath(run.dataDir() / name))) << name;
    }
}

bool StraceWorks() {
    return std::system("strace -qq -o /dev/null true > /dev/null 2>&1") == 0;
}

// The disk syncs from the launch until the board takes input, each with its file. The run dumps
// its state at every frame around the splash's end (outside the data folder, so the dumps' own
// syncs are not counted); the first dump without the splash stands before the first frame whose
// input reaches the board.
std::vector<std::string> SyncsBeforeInput(const ScenarioRun& run, int& inputFrame) {
    constexpr int kFirstFrame = 84;
    constexpr int kLastFrame = 120;
    std::ostringstream script;
    script.precision(9);
    for (int frame = kFirstFrame; frame <= kLastFrame; frame += 1)
        script << (frame - 0.5) / 60.0 << " dump "
               << (run.folder() / ("f" + std::to_string(frame) + ".json")).string() << "\n";
    std::ofstream(run.folder() / "script.txt") << script.str();
    const fs::path log = run.folder() / "syncs.log";
    // The leak check at exit stops the process's threads through ptrace, which strace holds.
    const std::string command =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -y -qq -o '" +
        log.string() + "' -e trace=openat,fsync,fdatasync,sync_file_range,msync,syncfs,sync '" +
        HANGAR_EXECUTABLE + "' --headless --offline --seconds 3 --seed 7 --now " + ScenarioRun::kStart +
        " --data-dir '" + run.dataDir().string() + "' --script '" + (run.folder() / "script.txt").string() +
        "' > /dev/null 2>&1";
    inputFrame = -1;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "the traced run failed";
        return {};
    }
    for (int frame = kFirstFrame; frame <= kLastFrame && inputFrame < 0; frame += 1) {
        const nlohmann::json dump = ReadJson(run.folder() / ("f" + std::to_string(frame) + ".json"));
        if (!dump.is_object()) {
            ADD_FAILURE() << "no dump at frame " << frame;
            return {};
        }
        if (dump["scene"] == "mainScene" && !SplashShows(dump)) inputFrame = frame;
    }
    if (inputFrame <= kFirstFrame) {
        ADD_FAILURE() << "the splash must show at the first dump and end by the last";
        return {};
    }

    const std::regex sync(R"(\b(fsync|fdatasync|sync_file_range|msync|syncfs)\(\d+<([^>]*)>)");
    const std::string marker = "f" + std::to_string(inputFrame) + ".json.tmp";
    const std::string data = run.dataDir().string();
    std::ifstream in(log);
    std::vector<std::string> syncs;
    std::string line;
    while (std::getline(in, line) && line.find(marker) == std::string::npos) {
        std::smatch found;
        if (std::regex_search(line, found, sync) && found[2].str().rfind(data, 0) == 0)
            syncs.push_back(found[1].str() + " " + found[2].str());
        if (line.find(" sync()") != std::string::npos) syncs.push_back("sync");
    }
    if (in.eof()) ADD_FAILURE() << "the dump at frame " << inputFrame << " was not traced";
    return syncs;
}

// A fresh install and a launch on a busy board a player left each sync the disk at most five
// times before the board takes input.
TEST(FreshInstallFilesTest, ALaunchSyncsTheDiskAtMostFiveTimesBeforeTheBoardTakesInput) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    // Level 30, 11 slots of vehicles of levels 38 to 40, 8 of them racing, 10 boxes waiting.
    scenario::ReturningPlayer busy{.levelIndex = 30, .lastFreeCar = 40, .coins = "1500000000000000000000"};
    busy.cars = busy.racing = "{";
    busy.boxQueue = "[";
    for (int slot = 1; slot <= 11; ++slot) {
        const std::string comma = slot > 1 ? "," : "";
        busy.cars += comma + "\"" + std::to_string(slot) + "\":" + std::to_string(38 + slot % 3);
        if (slot <= 8) busy.racing += comma + "\"" + std::to_string(slot) + "\":true";
        if (slot <= 10) busy.boxQueue += comma + R"({"boxMode":1,"carIndex":38})";
    }
    busy.cars += "}";
    busy.racing += "}";
    busy.boxQueue += "]";
    const std::optional<scenario::ReturningPlayer> cases[] = {std::nullopt, busy};
    for (const auto& player : cases) {
        SCOPED_TRACE(player ? "a busy board" : "a fresh install");
        ScenarioRun run;
        if (player) run.Seed(*player);
        int inputFrame = -1;
        const std::vector<std::string> syncs = SyncsBeforeInput(run, inputFrame);
        std::string listed;
        for (const std::string& s : syncs) listed += "\n  " + s;
        EXPECT_LE(syncs.size(), 5u) << "before frame " << inputFrame << ":" << listed;
        EXPECT_GE(syncs.size(), 1u) << "the preferences file is synced at least once";
    }
}

}  // namespace
