#include <gtest/gtest.h>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Board;

// What a restart must bring back; play times, lap positions and clocks may differ.
void ExpectSameProgress(const nlohmann::json& saved, const nlohmann::json& restored) {
    const nlohmann::json& a = saved["state"];
    const nlohmann::json& b = restored["state"];
    EXPECT_EQ(scenario::SlotModel(restored), scenario::SlotModel(saved));
    EXPECT_EQ(b["ParkingLotManager"]["undraggableCarsByLotIndex"],
              a["ParkingLotManager"]["undraggableCarsByLotIndex"]);
    EXPECT_EQ(scenario::RacingModel(restored), scenario::RacingModel(saved));
    EXPECT_EQ(b["BoxManager"]["bonusBoxQueue"], a["BoxManager"]["bonusBoxQueue"]);
    for (const char* currency : {"CoinManager", "DiamondManager", "GoldManager"})
        EXPECT_EQ(b[currency]["quantity"], a[currency]["quantity"]) << currency;
    EXPECT_EQ(b["LevelManager"], a["LevelManager"]);
    EXPECT_EQ(b["CarRepository"]["lastFreeCar"], a["CarRepository"]["lastFreeCar"]);
}

TEST(RestartFidelityTest, ASecondRunResumesWhatTenMinutesOfPlaySaved) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 1,
              .lastFreeCar = 4,
              .coins = "50000",
              .cars = R"({"1":3,"2":3})",
              .boxQueue =
                  R"([{"boxMode":1,"carIndex":2},{"boxMode":1,"carIndex":1},{"boxMode":2,"carIndex":3}])"});
    auto first = run.Play(600, scenario::ScriptText("buy_merge_race.txt"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json saved = run.Dump();
    ASSERT_EQ(saved.value("scene", ""), "mainScene");

    // The session did what the script asked: a full board, one racer, a box still waiting,
    // two purchases paid, laps earned and merge experience gained.
    EXPECT_EQ(scenario::SlotModel(saved), (Board{{1, 1}, {2, 4}, {3, 2}, {4, 2}}));
    EXPECT_EQ(scenario::RacingModel(saved), (Board{{2, 4}}));
    EXPECT_EQ(saved["state"]["BoxManager"]["bonusBoxQueue"].size(), 1u);
    EXPECT_GT(saved["state"]["CoinManager"]["quantity"].get<double>(), 50000);
    EXPECT_DOUBLE_EQ(saved["state"]["LevelManager"]["currentXp"].get<double>(), 5 + 15);
    EXPECT_EQ(scenario::ParkedObjects(saved), scenario::SlotModel(saved));

    // The next start picks up when the first one quit: no time away. The splash loads the main
    // scene in the first seconds.
    auto second = run.Play(6, "", "2026-03-01T10:10:00Z");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const nlohmann::json restored = run.Dump();
    ASSERT_EQ(restored.value("scene", ""), "mainScene");
    ExpectSameProgress(saved, restored);
    EXPECT_EQ(scenario::ParkedObjects(restored), scenario::SlotModel(restored));
    EXPECT_EQ(scenario::RacerObjects(restored), std::vector<int>{4});
}

}  // namespace
