#include <gtest/gtest.h>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

using scenario::Board;

// The exit window stands outside the window parents so that the back key can close it again;
// the world must stay shut behind it all the same, past the input safety loop's 2 s rounds.
TEST(BackKeyTest, NoMergeHappensBehindTheExitWindow) {
    scenario::ScenarioRun run;
    run.Seed({.cars = R"({"1":1,"2":1})"});
    auto played = run.Play(14, "6 back\n11 drag ParkingLot1/Slot2 ParkingLot1/Slot1\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_TRUE(Shown(dump, "Canvas/ExitWindow"));
    EXPECT_EQ(scenario::SlotModel(dump), (Board{{1, 1}, {2, 1}}));
    EXPECT_FALSE(dump["state"]["EventHandleManager"].value("activeMouse", true));
}

// While a tutorial step is on screen the back key belongs to the tutorial: no exit window, and
// the step stays where it is.
TEST(BackKeyTest, BackDuringATutorialStepOpensNoExitWindow) {
    scenario::ScenarioRun run;
    auto played = run.Play(9, "5 tap ConsentCanvas/ConsentPage/Box/Accept\n7 back\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_FALSE(Shown(dump, "Canvas/ExitWindow"));
    EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
    EXPECT_EQ(dump["state"]["TutorialManager"].value("currentTutorialId", 0), 1);
}

// The back key belongs to the exit window only while no page is up: over a window opened from
// the main screen it opens nothing and the window stays until its own close.
TEST(BackKeyTest, BackOverAnOpenWindowLeavesItOpenAndOpensNoExitWindow) {
    struct Window {
        const char* button;
        const char* shown;
    };
    const Window windows[] = {
        {"Canvas/HudButtons/BoostButton", "Canvas/FullPages/BoostsWindow"},
        {"Canvas/HudButtons/QuestButton", "Canvas/FullPages/QuestWindows"},
        {"Canvas/ShopButton", "Canvas/FullPages/ShopWindow"},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.button);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 12, .lastFreeCar = 12, .cars = R"({"1":1})"});
        auto played = run.Play(10, std::string("7 tap ") + window.button + "\n8 back\n");
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_TRUE(Shown(dump, window.shown));
        EXPECT_FALSE(Shown(dump, "Canvas/ExitWindow"));
    }
}

}  // namespace
