#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

constexpr const char* kBar = "Canvas/TopBar/TopStatistic";

enum class Mode { LevelBar, Coins, Hidden };

struct Checkpoint {
    double seconds;
    const char* what;
    Mode mode;
    // The balance text the player sees; empty while the bar is hidden.
    const char* coins;
    bool counting = false;
};

const nlohmann::json* Node(const nlohmann::json& dump, const std::string& path) {
    return scenario::FindNode(dump, path);
}

bool Shown(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = Node(dump, path);
    return node && (*node)["activeInHierarchy"].get<bool>();
}

// Shop, speed booster window and level-up page opened and closed the way a player does; after
// each close the balance stands beside the level bar, and the level's 10,000 coins count up there.
TEST(TopBarScenarioTest, TheCoinBalanceStaysInSightAfterEveryWindowCloses) {
    const Checkpoint checkpoints[] = {
        {8, "shop open", Mode::Coins, "50"},
        {9.5, "shop closed", Mode::LevelBar, "50"},
        {11, "speed window open", Mode::Coins, "50"},
        {12.5, "speed window closed", Mode::LevelBar, "50"},
        {15, "level-up page open", Mode::Hidden, ""},
        {17, "reward counting up", Mode::LevelBar, nullptr, true},
        {21, "count finished", Mode::LevelBar, "10,050"},
    };
    for (const Checkpoint& at : checkpoints) {
        SCOPED_TRACE(at.what);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 1, .xp = "35", .lastFreeCar = 7, .coins = "50", .cars = R"({"1":1,"2":1})"});
        auto played = run.Play(at.seconds, scenario::ScriptText("windows_and_top_bar.txt"));
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        ASSERT_EQ(dump.value("scene", ""), "mainScene");
        const nlohmann::json& counter = dump["state"]["CoinCounterHandler"];

        EXPECT_EQ(Shown(dump, kBar), at.mode != Mode::Hidden);
        EXPECT_EQ(Shown(dump, std::string(kBar) + "/LevelBar"), at.mode == Mode::LevelBar);
        EXPECT_EQ(Shown(dump, std::string(kBar) + "/Coins"), at.mode == Mode::Coins);
        EXPECT_EQ(counter["counter"], at.counting);
        if (at.mode == Mode::Hidden) continue;
        const std::string text =
            std::string(kBar) + (at.mode == Mode::LevelBar ? "/LevelBar" : "/Coins") + "/CoinText";
        ASSERT_TRUE(Shown(dump, text));
        const std::string shown = (*Node(dump, text))["text"];
        if (at.coins) {
            EXPECT_EQ(shown, at.coins);
        } else {
            // Part-way between the balances before and after the reward.
            EXPECT_NE(shown, "50");
            EXPECT_NE(shown, "10,050");
            EXPECT_EQ(shown, counter["coinText"]);
        }
    }
}

}  // namespace
