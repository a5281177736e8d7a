#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

bool Shows(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node && (*node)["activeInHierarchy"].get<bool>();
}

// Nothing of the tutorial is on screen: no text, pointer, hint, skip control or dimming.
void ExpectTutorialLayerClear(const nlohmann::json& dump) {
    const nlohmann::json* layer = scenario::FindNode(dump, "Canvas/Tutorial");
    ASSERT_NE(layer, nullptr);
    for (const nlohmann::json& child : (*layer)["children"])
        EXPECT_FALSE(child["activeInHierarchy"].get<bool>()) << child["name"];
}

// Level 3 opens the lucky spin's announcement and the UFO's tour (steps 19 to 22); neither
// feature is in the game yet, so the steps pass on as pass-over steps do, up to the daily-reward
// text that waits for level 6, and the board stays the player's.
TEST(TutorialPassTest, StepsOfFeaturesNotInTheGamePassAndLeaveTheBoardFree) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 2, .xp = "120", .cars = R"({"1":2,"2":2,"3":1,"4":1})", .tutorialStep = 19});
    // 2 + 2 gives the last 10 experience of level 2; then a merge on the level-3 board.
    auto played = run.Play(16,
                           "7 drag ParkingLot2/Slot2 ParkingLot2/Slot1\n"
                           "10 tap Canvas/FullPages/LevelUpPage/Box/Collect\n"
                           "14 drag ParkingLot3/Slot4 ParkingLot3/Slot3\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& state = dump["state"];
    EXPECT_EQ(state["LevelManager"].value("currentLevel", 0), 3);
    EXPECT_FALSE(Shows(dump, "Canvas/FullPages/LevelUpPage"));
    EXPECT_EQ(state["TutorialManager"].value("currentTutorialId", 0), 23);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentTutorialState), "23");
    EXPECT_FALSE(state["TutorialManager"].value("lockObject", true));
    ExpectTutorialLayerClear(dump);
    EXPECT_TRUE(state["EventHandleManager"].value("activeMouse", false));
    const scenario::Board board = scenario::SlotModel(dump);
    EXPECT_NE(std::find(board.begin(), board.end(), std::make_pair(3, 2)), board.end())
        << "the merge after the passed steps worked: " << state["ParkingLotManager"];
}

}  // namespace
