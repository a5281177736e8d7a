#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

constexpr const char* kPage = "Canvas/CongratulationPage";
constexpr const char* kConfirm = "14 tap Canvas/CongratulationPage/ConfirmButton\n";

double Diamonds(const nlohmann::json& dump) {
    return dump["state"]["DiamondManager"].value("quantity", -1.0);
}

// The tutorial's speed tour ends on its 3-diamond reward page; the player quits with it up.
TEST(UncollectedRewardTest, AQuitWithTheRewardPageUpShowsItAgainAndPaysItOnce) {
    scenario::ScenarioRun run;
    std::string script = scenario::ScriptText("new_player_tutorial.txt");
    script = script.substr(0, script.find("\n83 ")) + "\n";
    ASSERT_EQ(run.Play(82.5, script).exitCode, 0);
    nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Shown(dump, kPage));
    ASSERT_DOUBLE_EQ(Diamonds(dump), 0);

    // Back at once: the same page, paid on its confirm, then the guide's words on it.
    auto again = run.Play(20, kConfirm, dump.value("now", ""));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    dump = run.Dump();
    EXPECT_FALSE(Shown(dump, kPage));
    EXPECT_DOUBLE_EQ(Diamonds(dump), 3);
    EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
    EXPECT_EQ(dump["state"]["CongratulatonManeger"]["uncollected"], nlohmann::json::array());

    // Nothing is owed any more.
    ASSERT_EQ(run.Play(20, kConfirm, dump.value("now", "")).exitCode, 0);
    dump = run.Dump();
    EXPECT_FALSE(Shown(dump, kPage));
    EXPECT_DOUBLE_EQ(Diamonds(dump), 3);
}

// What the saved list holds decides what is shown again; anything but an opening of ours with
// arguments in range is dropped without a page.
TEST(UncollectedRewardTest, OnlyWellFormedSavedOpeningsAreShownAgain) {
    struct Case {
        const char* saved;
        double diamondsAfterConfirm;
    };
    const Case cases[] = {
        {R"([{"op":"quest","type":0,"prize":7}])", 7},
        {R"([{"op":"shop","type":1,"count":4},{"op":"rank"}])", 4},
        {"not json", 0},
        {"{}", 0},
        {"[1,2]", 0},
        {R"([{"op":"quest","type":9,"prize":7}])", 0},
        {R"([{"op":"quest","type":0,"prize":-7}])", 0},
        {R"([{"op":"quest","type":0,"prize":1e300}])", 0},
        {R"([{"op":"warp","state":1,"coin":"x"}])", 0},
        {R"([{"op":"rank"},{"op":"months"},{"op":"paidDiamonds","count":9}])", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 6, .coins = "1000", .cars = R"({"1":2})"});
        run.SeedValues({{"congratulationPending", c.saved}});
        auto played = run.Play(20, kConfirm);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_FALSE(Shown(dump, kPage));
        EXPECT_DOUBLE_EQ(Diamonds(dump), c.diamondsAfterConfirm);
        EXPECT_EQ(run.Saved("congratulationPending"), "[]");
    }
}

}  // namespace
