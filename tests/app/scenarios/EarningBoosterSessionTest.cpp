#include <gtest/gtest.h>

#include "app/scenarios/ScenarioRun.h"
#include "playfield/CarRepository.h"

namespace {

using scenario::Board;

constexpr const char* kFiveMinutesLater = "2026-03-01T10:05:00Z";

// The board without the vehicles the random boxes dropped meanwhile on free slots: level 2, the
// order table's gift at top level 4.
Board WithoutDrops(Board board) {
    std::erase_if(board, [](const auto& slot) { return slot.second == 2; });
    return board;
}

const nlohmann::json& Booster(const nlohmann::json& dump) {
    return dump["state"]["EarningBoosterManager"];
}

// The racing level-1 vehicle's earning and the race's x5 flag.
void ExpectRaceBoosted(const nlohmann::json& dump, bool boosted) {
    const nlohmann::json& race = dump["state"]["RacePathManager"];
    ASSERT_EQ(race["carsInRace"].size(), 1u) << race;
    const double plain = race["carsInRace"][0]["coinEarning"].get<double>() / (boosted ? 5 : 1);
    EXPECT_EQ(race["earningBoostInForce"], boosted);
    EXPECT_GT(plain, 0);
    EXPECT_EQ(Booster(dump)["multiplied"], boosted);
}

// A returning player whose x5 booster still has 600 s: it runs from the start, an auto-merge run
// started from its HUD button flies the level-3 vehicle of slot 1 onto slot 4's, and after five
// minutes away the booster goes on with the time less that absence.
TEST(EarningBoosterSession, RunsAutoMergesAndSurvivesARestart) {
    scenario::ScenarioRun run;
    // Past level 1, whose tutorial panel covers the bottom controls.
    run.Seed({.levelIndex = 2,
              .lastFreeCar = 4,
              .cars = R"({"1":3,"2":1,"4":3})",
              .racing = R"({"2":true})",
              .earningBoosterSeconds = 600});
    auto played = run.Play(40, scenario::ScriptText("auto_merge.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json first = run.Dump();
    ASSERT_EQ(first.value("scene", ""), "mainScene");

    EXPECT_EQ(WithoutDrops(scenario::SlotModel(first)), (Board{{2, 1}, {4, 4}}))
        << first["state"]["ParkingLotManager"];
    EXPECT_EQ(scenario::ParkedObjects(first), scenario::SlotModel(first));
    EXPECT_EQ(first["state"]["AutoMergeManager"]["merges"], 1);
    EXPECT_EQ(first["state"]["AutoMergeManager"]["running"], true) << "a run lasts 60 s";

    const nlohmann::json& booster = Booster(first);
    EXPECT_TRUE(booster["isTimerRunning"].get<bool>());
    const int saved = booster["remainingTime"].get<int>();
    EXPECT_GE(saved, 600 - 40);
    EXPECT_LE(saved, 600 - 35);
    ExpectRaceBoosted(first, true);
    const nlohmann::json savedBoard = nlohmann::json::parse(run.Saved(ENUM_prefsKeys::CarsInTheParkingLot));
    EXPECT_FALSE(savedBoard.contains("1"));
    EXPECT_EQ(savedBoard.value("4", 0), 4);

    played = run.Play(3, "", kFiveMinutesLater);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json second = run.Dump();
    const int away = second["state"]["TimeManager"]["absceneSeconds"].get<int>();
    EXPECT_GT(away, 200);
    EXPECT_LT(away, 300);
    const int left = Booster(second)["remainingTime"].get<int>();
    EXPECT_LE(left, saved - away);
    EXPECT_GE(left, saved - away - 3);
    EXPECT_TRUE(Booster(second)["isTimerRunning"].get<bool>());
    ExpectRaceBoosted(second, true);
    EXPECT_EQ(WithoutDrops(scenario::SlotModel(second)), (Board{{2, 1}, {4, 4}}));
}

// A player who quits with the x5 booster's last minute running and comes back two hours later is
// paid x5 for that minute only: the rest of the absence earns the plain rate.
TEST(EarningBoosterSession, TheOfflineEarningsPayTheBoostOnlyForTheTimeItHadLeft) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 2,
              .lastFreeCar = 4,
              .cars = R"({"2":3})",
              .racing = R"({"2":true})",
              .earningBoosterSeconds = 70});
    ASSERT_EQ(run.Play(10).exitCode, 0);
    const nlohmann::json first = run.Dump();
    ExpectRaceBoosted(first, true);
    const double boosted = first["state"]["RacePathManager"]["incomePerSec"].get<double>();
    const int left = Booster(first)["remainingTime"].get<int>();
    ASSERT_GT(left, 50);

    ASSERT_EQ(run.Play(3, "", "2026-03-01T13:00:00Z").exitCode, 0);
    const nlohmann::json second = run.Dump();
    const nlohmann::json& time = second["state"]["TimeManager"];
    EXPECT_EQ(time["absceneSeconds"], 7200);
    const double plain = boosted / 5;
    EXPECT_NEAR(time["prize"].get<double>(), plain * 7200 + (boosted - plain) * left, boosted);
}

TEST(EarningBoosterSession, APermanentBoostIsStoredAsTheMarkerAndNeverRunsOut) {
    scenario::ScenarioRun run;
    run.Seed({.cars = R"({"2":1})", .racing = R"({"2":true})", .earningBoosterSeconds = -10});
    for (const char* now : {scenario::ScenarioRun::kStart, "2026-03-09T10:00:00Z"}) {
        SCOPED_TRACE(now);
        auto played = run.Play(5, "", now);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_TRUE(Booster(dump)["isInfiniteBoost"].get<bool>());
        EXPECT_EQ(Booster(dump)["remainingTime"], 158112000);
        ExpectRaceBoosted(dump, true);
    }
}

// Without a saved boost the race pays plainly and the button's bar stays empty.
TEST(EarningBoosterSession, NoSavedBoostLeavesTheRacePlain) {
    scenario::ScenarioRun run;
    run.Seed({.cars = R"({"2":1})", .racing = R"({"2":true})"});
    auto played = run.Play(5);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_FALSE(Booster(dump)["isTimerRunning"].get<bool>());
    EXPECT_EQ(Booster(dump)["remainingTime"], 0);
    ExpectRaceBoosted(dump, false);
    EXPECT_EQ(dump["state"]["AutoMergeManager"]["fill"], 0);
}

}  // namespace
