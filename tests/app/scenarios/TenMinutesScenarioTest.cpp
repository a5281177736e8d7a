#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

// A new player's first ten minutes through the real executable: the tutorial by its prompts,
// then the board's controls, then idle play. The dump holds every feature reached from the board.
TEST(TenMinutesScenarioTest, ANewPlayerReachesTheBoardsFeaturesAndTheirStateIsReported) {
    scenario::ScenarioRun run;
    auto played = run.Play(600, scenario::ScriptText("ten_minutes_new_player.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    if (const char* folder = std::getenv("HANGAR_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(run.dumpFile(), std::filesystem::path(folder) / "ten-minutes.json",
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(dump.value("scene", ""), "mainScene");
    const nlohmann::json& state = dump["state"];

    // The tutorial was followed past the speed tour; the player races and earns.
    EXPECT_GE(state["LevelManager"].value("currentLevel", 0), 2);
    EXPECT_GT(state["CoinManager"]["quantity"].get<double>(), 0);
    // Every coin income fed the delivery fund; the free upgrade knows the highest buyable level.
    EXPECT_GT(state["FreeDeliveryManager"]["deliveryCoin"].get<double>(), 0);
    EXPECT_EQ(state["FreeUpgradeManager"]["rows"], 4);
    // The video vehicle button comes with the tutorial's progress at the next start (or with a
    // step at level 5): hidden in this first session at level 2.
    EXPECT_FALSE(Shown(dump, "Canvas/VideoCarButton"));
    EXPECT_TRUE(state.contains("VideoVariablesContainer"));
    // The booster icons are on the board and the popup closed after its 3 s.
    EXPECT_TRUE(Shown(dump, "Canvas/SpeedBoostIcon"));
    EXPECT_TRUE(Shown(dump, "Canvas/EarningBoostIcon"));
    EXPECT_FALSE(state["BoosterPopupController"]["shown"].get<bool>());
    // The speed gifts are reported, three of them.
    EXPECT_EQ(state["SpeedRewardManager"]["items"].size(), 3u);
    // An idle player was shown hints.
    EXPECT_GT(state["InGameTutorial"]["hintsShown"].get<int>(), 0);

    // Back the next day: past the speed tour the video vehicle button shows and offers a level.
    auto again = run.Play(8, "", "2026-03-02T10:00:00Z");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const nlohmann::json next = run.Dump();
    EXPECT_TRUE(Shown(next, "Canvas/VideoCarButton"));
    EXPECT_GT(next["state"]["VideoCarButtonController"]["carIndex"].get<int>(), 0);
}

}  // namespace
