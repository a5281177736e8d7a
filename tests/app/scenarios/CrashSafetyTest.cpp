#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"

namespace {

constexpr int kKilledRuns = 20;
constexpr double kRunSeconds = 120;
constexpr const char* kBoard = R"({"1":2,"2":2,"3":3,"4":3})";

std::string StartOf(int run) {
    const auto start = engine::ParseIso8601(scenario::ScenarioRun::kStart);
    return engine::ToIso8601(engine::FromUnixSeconds(engine::ToUnixSeconds(*start) + run * kRunSeconds));
}

bool HasSetAsideStore(const std::filesystem::path& dataDir) {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().find("unreadable") != std::string::npos) return true;
    return false;
}

// A full board whose two racers earn coins: coins only grow, the board never changes. Every run
// is killed at a random moment of its wall time; what the file held after the previous run must
// still be there, and the store must be sound.
TEST(CrashSafetyTest, KillsAtRandomMomentsNeverLoseOrCorruptSavedValues) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 1, .coins = "500000", .cars = kBoard, .racing = R"({"3":true,"4":true})"});

    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(run.PlayKilledAfter(20, kRunSeconds, StartOf(0)), 0);
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    double committed = std::stod(run.Saved(ENUM_prefsKeys::coinQuantity));
    ASSERT_GT(committed, 500000) << "the racers' laps are saved";

    // Kill moments span a whole run's wall time; a run that ends by itself first shows the
    // machine has got quicker, and the span shrinks to its time.
    std::mt19937 random(7);
    int killed = 0;
    for (int i = 1; i <= kKilledRuns; ++i) {
        const double at = std::uniform_real_distribution<double>(0.005, wallSeconds)(random);
        SCOPED_TRACE("run " + std::to_string(i) + " killed after " + std::to_string(at) + " s");
        const auto started = std::chrono::steady_clock::now();
        const int status = run.PlayKilledAfter(at, kRunSeconds, StartOf(i));
        ASSERT_TRUE(status == 0 || status == 137) << status;
        killed += status == 137;
        if (status == 0)
            wallSeconds =
                std::min(wallSeconds,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

        ASSERT_EQ(run.IntegrityCheck(), "ok");
        ASSERT_FALSE(HasSetAsideStore(run.dataDir()));
        const std::string coins = run.Saved(ENUM_prefsKeys::coinQuantity);
        ASSERT_NO_THROW((void)std::stod(coins)) << coins;
        ASSERT_GE(std::stod(coins), committed);
        committed = std::stod(coins);
        ASSERT_EQ(run.Saved(ENUM_prefsKeys::CarsInTheParkingLot), kBoard);
        ASSERT_EQ(run.Saved(ENUM_prefsKeys::currentLevelIndex), "1");
    }
    EXPECT_GE(killed, kKilledRuns / 2) << "most runs must end by the kill, not by themselves";
}

// A vehicle sent racing is saved by the next periodic save (every minute of play), so a kill
// after it brings the vehicle back racing; only a kill within that minute loses the start.
TEST(CrashSafetyTest, AKillAfterThePeriodicSaveBringsARacerBackRacing) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 1, .cars = R"({"1":3,"2":2})"});
    // Far more play than the wall time allows: the run only ends by the kill, long after the
    // first save.
    const int status =
        run.PlayKilledAfter(3, 1e6, scenario::ScenarioRun::kStart,
                            "7 drag Playfield/ParentsRepository/InstantiatedCarsInParking/Car3 "
                            "Playfield/StartPoint/StartPointProbe\n");
    ASSERT_EQ(status, 137) << "the run must end by the kill";
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex), R"({"1":true})");

    auto next = run.Play(8, "", "2026-03-20T10:00:00Z");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(scenario::RacingModel(dump), (scenario::Board{{1, 3}}));
    EXPECT_EQ(scenario::RacerObjects(dump), std::vector<int>{3});
}

}  // namespace
