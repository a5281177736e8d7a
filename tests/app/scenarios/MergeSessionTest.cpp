#include <gtest/gtest.h>

#include <algorithm>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Board;

struct Checkpoint {
    double seconds;
    bool racing;
};

// Merges up to a first level-4 vehicle, races it, buys and recalls it; the board is looked at
// while the vehicle races and after it is back.
TEST(MergeSessionTest, MergesRaceAndRecallLeaveTheBoardTheSlotModelSays) {
    for (const Checkpoint& at : {Checkpoint{16, true}, Checkpoint{19.5, false}}) {
        SCOPED_TRACE(at.seconds);
        scenario::ScenarioRun run;
        run.Seed(
            {.levelIndex = 1, .lastFreeCar = 3, .coins = "100000", .cars = R"({"1":1,"2":1,"3":2,"4":3})"});
        auto played = run.Play(at.seconds, scenario::ScriptText("merge_race_recall.txt"));
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        ASSERT_EQ(dump.value("scene", ""), "mainScene");
        const nlohmann::json& state = dump["state"];

        // Slot 4 holds the level-4 vehicle; the bought level-1 one stands on one of the freed slots.
        const Board model = scenario::SlotModel(dump);
        ASSERT_EQ(model.size(), 2u) << state["ParkingLotManager"];
        EXPECT_EQ(model[1], std::make_pair(4, 4));
        EXPECT_EQ(model[0].second, 1);
        EXPECT_GE(model[0].first, 1);
        EXPECT_LE(model[0].first, 3);
        EXPECT_EQ(scenario::ParkedObjects(dump), model) << "vehicle objects differ from the slot model";

        const Board racing = at.racing ? Board{{4, 4}} : Board{};
        EXPECT_EQ(scenario::RacingModel(dump), racing);
        EXPECT_EQ(state["ParkingLotManager"]["undraggableCarsByLotIndex"].size(), racing.size());
        EXPECT_EQ(scenario::RacerObjects(dump), at.racing ? std::vector<int>{4} : std::vector<int>{});

        EXPECT_EQ(state["CarRepository"]["lastFreeCar"], 4);
        const nlohmann::json* page = scenario::FindNode(dump, "Canvas/FullPages/UnlockedCarPage");
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE((*page)["activeSelf"].get<bool>()) << "the new-plane page was closed";

        // Merges of levels 1, 2 and 3 give 5 + 10 + 15; no lap ends before the recall.
        EXPECT_EQ(state["LevelManager"]["currentLevel"], 1);
        EXPECT_DOUBLE_EQ(state["LevelManager"]["currentXp"].get<double>(), 30);
        EXPECT_DOUBLE_EQ(state["CoinManager"]["quantity"].get<double>(), 100000 - 2000);
    }
}

bool Holds(const nlohmann::json& list, int slot) {
    return std::find(list.begin(), list.end(), slot) != list.end();
}

// A racing vehicle keeps its slot: merging its parked twin onto its copy, and the random boxes
// that come while it races, leave slot 1 to the racer; the boxes land on the free slots only.
TEST(MergeSessionTest, BoxesLandOnlyOnFreeSlotsWhileAMergedRacerKeepsItsSlot) {
    // The moments: just after the merge, after the first box and after the second, which fills the lot.
    const std::pair<double, size_t> moments[] = {{8, 2}, {30, 3}, {50, 4}};
    for (const auto& [seconds, used] : moments) {
        SCOPED_TRACE(seconds);
        scenario::ScenarioRun run;
        run.Seed(
            {.levelIndex = 1, .lastFreeCar = 3, .cars = R"({"1":2,"2":2,"3":1})", .racing = R"({"1":true})"});
        auto played = run.Play(seconds, scenario::ScriptText("boxes_while_racing.txt"));
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        const nlohmann::json& lot = dump["state"]["ParkingLotManager"];
        EXPECT_EQ(scenario::RacingModel(dump), (Board{{1, 3}})) << lot;
        EXPECT_EQ(scenario::RacerObjects(dump), std::vector<int>{3});
        EXPECT_FALSE(Holds(lot["freeParkingLotIndexes"], 1)) << lot;
        EXPECT_FALSE(Holds(lot["carInBoxByLotIdex"], 1)) << lot;
        EXPECT_EQ(scenario::SlotModel(dump).size(), used) << lot;
        EXPECT_EQ(scenario::ParkedObjects(dump), scenario::SlotModel(dump)) << "one object per used slot";
    }
}

}  // namespace
