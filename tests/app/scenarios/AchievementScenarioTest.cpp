#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

const nlohmann::json& Platform(const nlohmann::json& dump) {
    return dump["state"]["GPGAchievementsManager"];
}

// A returning player signed in to the platform, whose stored counters have passed eight steps
// (planes 15 to 40, merges 100 and 500): the sign-in at start reports every ladder, the platform's
// achievements screen greets the new unlocks once, and the next start, which reports them all
// again, opens no screen.
TEST(AchievementScenarioTest, ASignInOpensTheAchievementsScreenOnceAndOnlyForNewUnlocks) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 9, .lastFreeCar = 40, .cars = R"({"1":30})"});
    run.SeedValues({{ToString(ENUM_prefsKeys::HighestLevelPlane), "40"},
                    {ToString(ENUM_prefsKeys::TotalMergesAllTime), "600"},
                    {ToString(ENUM_prefsKeys::PlayServiceSignIn), "2"}});
    auto played = run.Play(20);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Platform(dump)["signedIn"].get<bool>());
    const nlohmann::json& unlocked = Platform(dump)["unlocked"];
    for (const char* step : {"achievement_plane_level_15", "achievement_plane_level_40",
                             "achievement_merges_100", "achievement_merges_500"})
        EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), step), unlocked.end()) << step;
    EXPECT_EQ(Platform(dump)["screensShown"], 1);

    played = run.Play(20, "", "2026-03-01T12:00:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = run.Dump();
    EXPECT_GE(Platform(dump)["reports"].get<int>(), 8) << "the replay reports the steps again";
    EXPECT_EQ(Platform(dump)["screensShown"], 0);
}

}  // namespace
