#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

// A game saved while the earlier tables were shipped: 60 level rows (a level past them was derived
// from the last), and far more experience per level. The store holds levels, counts and amounts,
// never table rows, so the same save must play on with the current tables.
namespace {

// Level 75 was derived then and needed 16 x 42,200 points; 600,000 of them were saved. It is a
// table row now, needing far fewer. Slots 1 and 2 hold two level-35 vehicles, the top level is 40,
// and level 35 had been bought 30 times.
std::string BoughtCounts() {
    std::string counts = "[";
    for (int row = 0; row < 135; ++row)
        counts += (row ? "," : "") + std::to_string(row == 34 ? 30 : row < 34 ? 3 : 0);
    return counts + "]";
}

TEST(EarlierTablesSaveTest, ALevelAndExperienceOfTheEarlierTablesPlayOn) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 75,
              .xp = "600000",
              .lastFreeCar = 40,
              .coins = "5e20",
              .diamonds = "40",
              .cars = R"({"1":35,"2":35,"3":38,"4":40})",
              .racing = R"({"3":true,"4":true})"});
    run.SeedValues({{ToString(ENUM_prefsKeys::carBeingBaughtQuantity), BoughtCounts()}});

    ASSERT_EQ(run.Play(6).exitCode, 0);
    nlohmann::json dump = run.Dump();
    ASSERT_EQ(dump.value("scene", ""), "mainScene");
    const nlohmann::json& level = dump["state"]["LevelManager"];
    // The level stands; the experience is held at the full bar of the level's new row, so the
    // next merge passes it instead of the points being lost or passing dozens of levels.
    EXPECT_EQ(level["currentLevel"], 75);
    const double held = level["currentXp"].get<double>();
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 600000);
    EXPECT_EQ(dump["state"]["CarRepository"]["lastFreeCar"], 40);
    EXPECT_EQ(scenario::SlotModel(dump), (scenario::Board{{1, 35}, {2, 35}, {3, 38}, {4, 40}}));
    EXPECT_EQ(scenario::RacingModel(dump), (scenario::Board{{3, 38}, {4, 40}}));
    const nlohmann::json& counts = dump["state"]["CarRepository"]["beingBoughtQuantity"];
    ASSERT_EQ(counts.size(), 135u);
    EXPECT_EQ(counts[34], 30);
    EXPECT_EQ(counts[0], 3);
    EXPECT_DOUBLE_EQ(dump["state"]["CoinManager"]["quantity"].get<double>(), 5e20);

    // One merge of level 35 (175 points) completes level 75 and no more.
    const std::string now = dump.value("now", "");
    ASSERT_EQ(run.Play(12, "7 drag ParkingLot8/Slot2 ParkingLot8/Slot1\n", now).exitCode, 0);
    dump = run.Dump();
    EXPECT_EQ(dump["state"]["LevelManager"]["currentLevel"], 76);
    EXPECT_LT(dump["state"]["LevelManager"]["currentXp"].get<double>(), held);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::currentLevelIndex), "76");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::carBeingBaughtQuantity), BoughtCounts());
}

// Quest statuses saved while the earlier quest tables were shipped: four daily rows, and chains
// that asked for 2, 4 and 8 vehicles. Statuses are stored by row position and the positions are
// kept, so each applies to the same quest; the daily entries past today's two rows are dropped.
// The level-5 chain's last quest and the day's merge quest (10 merges) were completed then; with
// 60 level-5 planes counted the chain's quest meets today's count too, and each claim pays today's
// prize: 2 for the achievement, 1 for the daily quest.
TEST(EarlierTablesSaveTest, QuestStatusesOfTheEarlierTablesApplyToTheSameQuests) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 10, .lastFreeCar = 12, .diamonds = "10"});
    std::string quests = "[3,3,2";
    for (int row = 3; row < 96; ++row) quests += row % 3 ? ",0" : ",1";
    quests += "]";
    std::string counts = "[0,0,0,0,60";
    for (int level = 6; level <= 135; ++level) counts += ",0";
    counts += "]";
    run.SeedValues({{ToString(ENUM_prefsKeys::QuestsStatus), quests},
                    {ToString(ENUM_prefsKeys::DailyQuestStatus), "[3,2,1,3]"},
                    {ToString(ENUM_prefsKeys::carCount), counts},
                    {ToString(ENUM_prefsKeys::Brantel), "10"},
                    // The scenarios' start day, 2026-03-01: no daily reset at this start.
                    {ToString(ENUM_prefsKeys::LastDailyVisit), "5903"}});
    const std::string claim =
        "9 tap Canvas/HudButtons/QuestButton\n"
        "10 tap Canvas/FullPages/QuestWindows/Box/AchievementsList/Content/"
        "AchievementQuest_2/ClaimButton\n"
        "11 tap Canvas/CongratulationPage/TapToClose\n"
        "12 tap Canvas/FullPages/QuestWindows/Box/DailyList/Content/DailyQuest_1/ClaimButton\n"
        "13 tap Canvas/CongratulationPage/TapToClose\n";
    const auto played = run.Play(15, claim);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& repository = dump["state"]["QuestRepository"];
    EXPECT_EQ(repository["Quests"][0], "done");
    EXPECT_EQ(repository["Quests"][2], "done") << "the completed quest was claimed\n" << played.err;
    EXPECT_EQ(repository["Quests"][3], "available");
    EXPECT_EQ(repository["DailyQuest"], nlohmann::json::parse(R"(["done","done"])")) << played.err;
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 10 + 2 + 1);
    EXPECT_EQ(nlohmann::json::parse(run.Saved(ENUM_prefsKeys::DailyQuestStatus)),
              nlohmann::json::parse("[3,3]"));
}

}  // namespace
