#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

using namespace std::chrono;

constexpr const char* kWarning = "Canvas/FullPages/TimeWarningWindow";
// The first session quits at 10:00:10; every later start below has the clock set before that.
constexpr const char* kSetBack = "2026-03-01T09:00:00Z";

// Seconds since 2010-01-01 UTC, as the quit time is stored.
long long GameEpochSeconds(sys_seconds at) {
    return duration_cast<seconds>(at - sys_days{year{2010} / 1 / 1}).count();
}

class ClockWarningTest : public testing::Test {
  protected:
    void SetUp() override {
        run.Seed({.levelIndex = 3, .coins = "75000", .cars = R"({"1":2,"2":3})"});
        auto first = run.Play(10);
        ASSERT_EQ(first.exitCode, 0) << first.err;
    }

    nlohmann::json Play(double seconds, const std::string& now, const std::string& script = "") {
        auto played = run.Play(seconds, script, now);
        EXPECT_EQ(played.exitCode, 0) << played.err;
        nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump.value("scene", ""), "mainScene");
        return dump;
    }

    scenario::ScenarioRun run;
};

TEST_F(ClockWarningTest, AStartWithTheClockSetBackShowsTheWarningWithTheGameBehindIt) {
    const nlohmann::json dump = Play(8, kSetBack);
    ASSERT_TRUE(Shown(dump, kWarning));
    const nlohmann::json* close = scenario::FindNode(dump, std::string(kWarning) + "/Box/Quit");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE((*close)["interactable"].get<bool>());
    EXPECT_EQ(dump["state"]["GameManager"]["TimeIsCorrect"], false);
    EXPECT_EQ(dump["state"]["EventHandleManager"]["activeMouse"], false);
    // The loaders still ran behind the window.
    EXPECT_EQ(dump["state"]["LevelManager"]["currentLevel"], 3);
    EXPECT_EQ(scenario::SlotModel(dump), (scenario::Board{{1, 2}, {2, 3}}));
}

TEST_F(ClockWarningTest, FirstCloseKeepsProgressAndLetsTheNextStartInASecondErasesIt) {
    const nlohmann::json closed = Play(30, kSetBack, scenario::ScriptText("close_time_warning.txt"));
    EXPECT_FALSE(Shown(closed, kWarning));
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::CheatingFlag), "1");
    // The close quits at once: the stored quit time is the set-back clock's, a few seconds in.
    const long long start = GameEpochSeconds(sys_days{year{2026} / 3 / 1} + hours{9});
    const long long quit = std::stoll(run.Saved(ENUM_prefsKeys::TimeInSecondWhenQuitting));
    EXPECT_GE(quit, start + 5);
    EXPECT_LE(quit, start + 10);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::coinQuantity), "75000");

    const nlohmann::json next = Play(8, "2026-03-01T09:30:00Z");
    EXPECT_FALSE(Shown(next, kWarning));
    EXPECT_EQ(next["state"]["GameManager"]["TimeIsCorrect"], true);
    EXPECT_EQ(next["state"]["LevelManager"]["currentLevel"], 3);
    EXPECT_EQ(scenario::SlotModel(next), (scenario::Board{{1, 2}, {2, 3}}));

    // Set back again behind the last quit (09:30:08): this close erases the whole store.
    const nlohmann::json erased =
        Play(30, "2026-03-01T09:10:00Z", scenario::ScriptText("close_time_warning.txt"));
    EXPECT_FALSE(Shown(erased, kWarning));
    for (ENUM_prefsKeys key : {ENUM_prefsKeys::CheatingFlag, ENUM_prefsKeys::TimeInSecondWhenQuitting,
                               ENUM_prefsKeys::coinQuantity, ENUM_prefsKeys::currentLevelIndex,
                               ENUM_prefsKeys::CarsInTheParkingLot})
        EXPECT_EQ(run.Saved(key), "<absent>") << ToString(key);

    // The next start is a first launch: no warning, level 1, an empty board.
    const nlohmann::json fresh = Play(8, "2026-03-01T09:20:00Z");
    EXPECT_FALSE(Shown(fresh, kWarning));
    EXPECT_EQ(fresh["state"]["GameManager"]["TimeIsCorrect"], true);
    EXPECT_EQ(fresh["state"]["LevelManager"]["currentLevel"], 1);
}

}  // namespace
