#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Board;

struct Drop {
    int from;
    int to;
};

// Two level-12 vehicles on the level-8 lot (four rows of three): a drag from one onto the other
// merges them wherever they stand, straight across other rows included.
TEST(LotDragScenarioTest, APairMergesWhicheverWayItIsDraggedAcrossTheLot) {
    for (const Drop& drop : {Drop{7, 1}, Drop{1, 7}, Drop{2, 1}, Drop{10, 1}, Drop{10, 4}, Drop{3, 9}}) {
        SCOPED_TRACE(std::to_string(drop.from) + " -> " + std::to_string(drop.to));
        scenario::ReturningPlayer player{.levelIndex = 8, .lastFreeCar = 14, .coins = "0"};
        player.cars = "{\"" + std::to_string(drop.from) + "\":12,\"" + std::to_string(drop.to) + "\":12}";
        scenario::ScenarioRun run;
        run.Seed(player);
        const std::string script = "7 drag ParkingLot8/Slot" + std::to_string(drop.from) +
                                   " ParkingLot8/Slot" + std::to_string(drop.to) + "\n";
        auto played = run.Play(10, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(scenario::SlotModel(dump), (Board{{drop.to, 13}})) << played.err;
        EXPECT_EQ(scenario::ParkedObjects(dump), (Board{{drop.to, 13}}));
    }
}

}  // namespace
