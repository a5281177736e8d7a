#include <gtest/gtest.h>

#include "app/scenarios/ScenarioRun.h"
#include "foundations/ENUM_eventPrefsKeys.h"

// Times the game stores as second counts, played past the end of an int: Unix seconds end in
// 2038, seconds since the game epoch in 2078. The stored texts are decimal digits, so the counts
// go on in 64 bits.
namespace {

using scenario::ScenarioRun;

TEST(ClockRangeTest, ASpeedBoosterSavedAfter2038RunsOutOnTime) {
    ScenarioRun run;
    run.Seed({});
    // 1000 s left when saved at 2040-01-01T00:00:00Z; the game starts ten minutes later.
    run.SeedValues({{ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e), "1000"},
                    {ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e), "2208988800"}});
    const test::ProcessResult played = run.Play(5, "", "2040-01-01T00:10:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json booster = run.Dump()["state"]["SpeedBoosterManager"];
    EXPECT_TRUE(booster.value("isTimerRunning", false)) << booster;
    EXPECT_NEAR(booster.value("remainingTime", 0), 395, 1) << booster;
    // The quit saved the Unix time of 2040-01-01T00:10:05Z, not an int's end.
    EXPECT_NEAR(std::stod(run.Saved(ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e))), 2208989405, 1);

    // A day later the booster is spent.
    ASSERT_EQ(run.Play(2, "", "2040-01-02T00:10:00Z").exitCode, 0);
    EXPECT_EQ(run.Dump()["state"]["SpeedBoosterManager"].value("remainingTime", -1), 0);
}

TEST(ClockRangeTest, AnAbsenceAfter2078PaysOfflineEarnings) {
    ScenarioRun run;
    run.Seed({});
    // Quit at 2080-01-01T00:00:00Z (seconds since 2010) earning 10 coins a second.
    run.SeedValues({{ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting), "2208988800"},
                    {ToString(ENUM_prefsKeys::LatestCoinEstimation), "10"}});
    const test::ProcessResult played = run.Play(5, "", "2080-01-01T01:00:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json clock = run.Dump()["state"]["TimeManager"];
    // The main scene loads a moment after the start.
    EXPECT_NEAR(clock.value("absceneSeconds", 0), 3600, 3) << clock;
    EXPECT_GE(clock.value("savedPrize", 0.0), 36000) << clock;
    EXPECT_EQ(clock.value("quitTime", "").substr(0, 18), "2080-01-01T01:00:0") << clock;
    EXPECT_NEAR(std::stod(run.Saved(ENUM_prefsKeys::TimeInSecondWhenQuitting)), 2208992405, 1);
}

// The ends of the clock's span, with the longest time away a script may take.
TEST(ClockRangeTest, RunsAtTheEndsOfTheClocksSpanKeepTheirDates) {
    for (const char* start : {"1970-01-01T00:00:00Z", "2199-12-31T23:00:00Z"}) {
        SCOPED_TRACE(start);
        ScenarioRun run;
        const test::ProcessResult played = run.Play(3, "1 pause\n1 resume 1000000000\n", start);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const auto now = engine::ParseIso8601(run.Dump().value("now", ""));
        ASSERT_TRUE(now);
        EXPECT_NEAR(engine::ToUnixSeconds(*now) - engine::ToUnixSeconds(*engine::ParseIso8601(start)),
                    1000000003, 1);
    }
}

}  // namespace
