#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

const nlohmann::json& Presenter(const nlohmann::json& dump) {
    return dump["state"]["TourElementHandler"];
}

// A new player at the first purchase step, on a phone and on a tablet: the hand's fingertip is on
// the real quick-buy button, the spotlight has closed on it and the catcher lies over it.
TEST(TourPresenterScenario, PurchaseStepPutsTheHandAndSpotlightOnTheBuyButton) {
    const std::string script = scenario::ScriptText("new_player_tutorial.txt");
    for (const char* screen : {"1080x1920", "1536x2048"}) {
        SCOPED_TRACE(screen);
        scenario::ScenarioRun run;
        auto played = run.Play(10.8, script, scenario::ScenarioRun::kStart, {"--screen", screen});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump["state"]["TutorialManager"].value("currentTutorialId", 0), 3);
        const nlohmann::json& tour = Presenter(dump);
        ASSERT_TRUE(tour.value("pointing", false));
        EXPECT_EQ(tour.value("tutorialId", 0), 3);
        EXPECT_EQ(tour.value("overControl", ""), "CurrentCarButton");
        EXPECT_FALSE(tour.value("dragHand", true));
        ASSERT_TRUE(tour.value("spotlight", false));
        EXPECT_EQ(tour["spotlightScreen"], tour["handScreen"]);
        EXPECT_GT(tour.value("spotlightScale", 0.0), 1) << "closed to the control's factor, not 21";
        EXPECT_LT(tour.value("spotlightScale", 99.0), 21);
        // Four times the speed button, the element the step sizes the catcher from.
        EXPECT_EQ(tour["catcherSize"], nlohmann::json::array({680.0, 680.0}));
    }
}

// The first merge step: a drag hand from slot 4 to slot 1, under a spotlight on the board.
TEST(TourPresenterScenario, MergeStepShowsADragHandBetweenTheSlots) {
    scenario::ScenarioRun run;
    auto played = run.Play(19.5, scenario::ScriptText("new_player_tutorial.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    ASSERT_EQ(dump["state"]["TutorialManager"].value("currentTutorialId", 0), 6);
    const nlohmann::json& tour = Presenter(dump);
    ASSERT_TRUE(tour.value("pointing", false));
    EXPECT_TRUE(tour.value("dragHand", false));
    EXPECT_TRUE(tour.value("spotlight", false));
    EXPECT_NE(tour["from"], tour["to"]);
    // Slot 4 lies right of and below slot 1 on the board.
    EXPECT_GT(tour["from"][0].get<double>(), tour["to"][0].get<double>());
    EXPECT_LT(tour["from"][1].get<double>(), tour["to"][1].get<double>());
}

}  // namespace
