#include <gtest/gtest.h>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Board;

// A fresh install followed through the tutorial's prompts up to its first race: the steps move
// on only when their action is done, so reaching the box step proves each one was completable.
TEST(TutorialWalkTest, ANewPlayerBuysMergesAndRacesByTheTutorialsPrompts) {
    scenario::ScenarioRun run;
    auto played = run.Play(40, scenario::ScriptText("new_player_tutorial.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& tutorial = dump["state"]["TutorialManager"];
    EXPECT_EQ(tutorial.value("currentTutorialId", 0), 9) << tutorial;

    // The merged level 2 races from slot 1; two purchases at 2,000 and 2,140 were paid.
    const Board racing = scenario::RacingModel(dump);
    ASSERT_EQ(racing.size(), 1u) << dump["state"]["ParkingLotManager"];
    EXPECT_EQ(racing[0], std::make_pair(1, 2));
    EXPECT_EQ(scenario::RacerObjects(dump), std::vector<int>{2});
    EXPECT_EQ(scenario::ParkedObjects(dump), scenario::SlotModel(dump));
    EXPECT_DOUBLE_EQ(dump["state"]["CoinManager"].value("quantity", 0.0), 15860);

    // The step reached is what the quit saved.
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentTutorialState), "9");
}

}  // namespace
