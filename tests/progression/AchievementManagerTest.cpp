#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "progression/AchievementManager.h"
#include "progression/GPGAchievementsManager.h"
#include "session/CoinManager.h"
#include "support/TestWorld.h"

namespace {

// The ladders against the local platform account, signed in unless a test says otherwise.
class AchievementManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::shared_ptr<platform::LocalAchievements> platform = std::make_shared<platform::LocalAchievements>();

    void SetUp() override {
        platform::Achievements::Install(platform);
        platform->SignIn();
    }

    std::vector<std::string> Reported() {
        std::vector<std::string> taken = platform->reports;
        platform->reports.clear();
        return taken;
    }
};

// Each merge counts once in the stored total, and only the merge that lands on a step reports it.
TEST_F(AchievementManagerTest, AMergeReportsTheStepItsCountHitsExactly) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::TotalMergesAllTime), 98);
    const std::vector<std::pair<int, std::vector<std::string>>> merges = {
        {99, {}}, {100, {"achievement_merges_100"}}, {101, {}}};
    for (const auto& [count, reports] : merges) {
        AchievementManager::AddToTotalMergesAllTimeAndCheckAchievement();
        EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::TotalMergesAllTime), 0), count);
        EXPECT_EQ(Reported(), reports) << "merge number " << count;
    }
    // The first merge ever stores 1.
    UplayerPrefs::DeleteByKey(ToString(ENUM_prefsKeys::TotalMergesAllTime));
    AchievementManager::AddToTotalMergesAllTimeAndCheckAchievement();
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::TotalMergesAllTime), 0), 1);
}

TEST_F(AchievementManagerTest, ANewTopLevelReportsEveryPlaneStepUpToIt) {
    std::vector<bool> answers;
    AchievementManager::ShouldUnlockPlaneLevelAchievement(40, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(Reported(),
              (std::vector<std::string>{"achievement_plane_level_15", "achievement_plane_level_20",
                                        "achievement_plane_level_25", "achievement_plane_level_30",
                                        "achievement_plane_level_35", "achievement_plane_level_40"}));
    EXPECT_EQ(answers, std::vector<bool>(6, true));
    AchievementManager::ShouldUnlockPlaneLevelAchievement(14, nullptr);
    EXPECT_TRUE(Reported().empty());
}

// The achievements screen greets what is new, once for all the reports of one frame: a replay
// of steps the platform holds already opens nothing.
TEST_F(AchievementManagerTest, TheScreenOpensOncePerFrameAndOnlyForANewUnlock) {
    struct Step {
        const char* what;
        std::function<void()> report;
        int screens;
    };
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HighestLevelPlane), 40);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::TotalMergesAllTime), 600);
    const Step steps[] = {
        {"six new plane steps", [] { AchievementManager::ShouldUnlockPlaneLevelAchievement(40, nullptr); },
         1},
        {"the same steps again", [] { AchievementManager::ShouldUnlockPlaneLevelAchievement(40, nullptr); },
         1},
        {"a sign-in replay: two new merge steps among known ones",
         [] { AchievementManager::CheckAllPendingAchievementsOnLogin(); }, 2},
        {"the replay again", [] { AchievementManager::CheckAllPendingAchievementsOnLogin(); }, 2},
        {"one new step", [] { AchievementManager::ShouldUnlockPlaneLevelAchievement(45, nullptr); }, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.report();
        EXPECT_FALSE(Reported().empty()) << "every step is reported to the platform";
        EXPECT_EQ(platform->screensShown, step.screens);
        world.Frames(1);
    }
    // Signed out nothing is new and nothing opens.
    platform->SignOut();
    AchievementManager::ShouldUnlockPlaneLevelAchievement(50, nullptr);
    EXPECT_EQ(platform->screensShown, 3);
}

// Every step at or above the rank reports, largest first; no known rank reports nothing.
TEST_F(AchievementManagerTest, TheRankLadderReportsEveryStepAtOrAboveTheRank) {
    const std::vector<std::pair<int, size_t>> ranks = {{7, 8},      {1, 9}, {10, 8}, {100000, 1},
                                                       {100001, 0}, {0, 0}, {-1, 0}};
    for (const auto& [rank, steps] : ranks) {
        AchievementManager::CheckLeaderboardRankingAchievement(rank);
        const std::vector<std::string> reported = Reported();
        EXPECT_EQ(reported.size(), steps) << "rank " << rank;
        if (rank == 7) {
            EXPECT_EQ(reported.front(), "achievement_rank_top_100000");
            EXPECT_EQ(reported.back(), "achievement_rank_top_10");
        }
    }
}

// A coin step is reached when the total is first shown with the unit after it.
TEST_F(AchievementManagerTest, TheCoinUnitLadder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> units = {
        {"aa", {"999,999t"}},
        {"ab", {"999,999aa", "999,999t"}},
        {"ag", {"999,999af", "999,999aa", "999,999t"}},
        {"al", {"999,999ak", "999,999af", "999,999aa", "999,999t"}},
        {"aq", {"999,999ap", "999,999ak", "999,999af", "999,999aa", "999,999t"}},
        {"ba", {"999,999az", "999,999ap", "999,999ak", "999,999af", "999,999aa", "999,999t"}},
        {"ac", {}},
        {"T", {}},
        {"", {}},
    };
    for (const auto& [unit, steps] : units)
        EXPECT_EQ(AchievementManager::CoinStepsForUnit(unit), steps) << unit;

    // The total going from 999,999T to 1,000aa reports once; more coins within aa report nothing.
    CoinManager::totalCoinEarnednew = 999999e12;
    AchievementManager::CheckTotalCoinEarningAchievement();
    EXPECT_TRUE(Reported().empty());
    for (double total : {1000e15, 2500e15}) {
        CoinManager::totalCoinEarnednew = total;
        AchievementManager::CheckTotalCoinEarningAchievement();
    }
    EXPECT_EQ(Reported(), std::vector<std::string>{"achievement_coins_999999t"});
    EXPECT_EQ(AchievementManager::lastCheckedCoinUnit, "aa");
}

// Signed out, the counters still count and nothing reaches the platform; the sign-in replay
// then reports the steps the stored counters have passed.
TEST_F(AchievementManagerTest, StepsMissedWhileSignedOutAreReportedAtTheNextSignIn) {
    platform->SignOut();
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::TotalMergesAllTime), 499);
    AchievementManager::AddToTotalMergesAllTimeAndCheckAchievement();
    std::vector<bool> answers;
    GPGAchievementsManager::UnlockAchievement("achievement_ads_5", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::TotalMergesAllTime), 0), 500);

    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HighestLevelPlane), 22);
    UplayerPrefs::SetDouble(ToString(ENUM_prefsKeys::TotalTimePlayed), 4000);
    platform->SignIn();
    AchievementManager::CheckAllPendingAchievementsOnLogin();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"achievement_plane_level_15",
                                                    "achievement_plane_level_20", "achievement_merges_100",
                                                    "achievement_merges_500", "achievement_play_1_hour"}));
}

TEST_F(AchievementManagerTest, ASignInReplayWithNothingStoredReportsNothing) {
    AchievementManager::CheckAllPendingPlaneLevelAchievements(1);
    AchievementManager::CheckAllPendingAchievementsOnLogin();
    EXPECT_TRUE(Reported().empty());
}

// An unlocked achievement stays unlocked from run to run, as on the platform.
TEST_F(AchievementManagerTest, TheLocalPlatformKeepsUnlocksInTheDataFolder) {
    AchievementManager::UnlockAchievementByTotalVideoAdsWatched(5);
    platform::LocalAchievements again;
    EXPECT_TRUE(again.IsUnlocked("achievement_ads_5"));
    EXPECT_FALSE(again.IsSignedIn()) << "a new run signs in again";
}

}  // namespace
