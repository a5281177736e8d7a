#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

const nlohmann::json& State(const nlohmann::json& dump, const char* name) {
    return dump["state"][name];
}

bool Shown(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node && (*node)["activeInHierarchy"].get<bool>();
}

// A full board at level index 5: the UFO flies in, is tapped, and its bonus is taken for 3
// diamonds; the golden box's four boxes wait for free slots, x5 earnings run for 120 s.
TEST(EconomyScenario, TheUfoFliesInAndIsClaimedForDiamonds) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 5,
              .lastFreeCar = 6,
              .diamonds = "10",
              .cars = R"({"1":1,"2":2,"3":3,"4":4,"5":5,"6":6,"7":1,"8":2})"});
    const auto played = run.Play(76, scenario::ScriptText("ufo_claim.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& ufo = State(dump, "UfoManager");
    EXPECT_EQ(ufo["ufosMade"], 1) << ufo;
    EXPECT_EQ(ufo["claims"], 1) << ufo;
    EXPECT_EQ(State(dump, "DiamondManager")["quantity"], 7);
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/UfoWindow"));
    EXPECT_TRUE(ufo["countdownRunning"].get<bool>());
    std::cout << played.err << "\n";
    if (const nlohmann::json* page = scenario::FindNode(dump, "Canvas/FullPages/UfoWindow"))
        std::cout << page->dump(1).substr(0, 3000) << "\n";
}

}  // namespace
