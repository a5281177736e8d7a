#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The platform achievements in ladders: each ladder maps a threshold to the achievement id of
// that step and is fed by a stored counter or a value of the game. Every report goes through
// GPGAchievementsManager; nothing records what was reported, the platform keeps an unlocked
// achievement unlocked.
class AchievementManager {
  public:
    using Completion = std::function<void(bool)>;
    template <class Key>
    using Ladder = std::vector<std::pair<Key, std::string>>;

    static const Ladder<int>& _planeLevelAchievements();
    static const Ladder<int>& _TotalMergesInADayAchievements();
    static const Ladder<int>& _TotalMergesAllTimeAchievements();
    static const Ladder<double>& _TimeSpentPlayingInOneDayAchievements();
    static const Ladder<double>& _TotalTimePlayedAchievements();
    static const Ladder<std::string>& TotalCoinEarningsAchievements();
    static const Ladder<int>& _ReturnAfterXDaysAchievements();
    static const Ladder<int>& _TotalVideoAdsWatchedAchievements();
    static const Ladder<double>& _LeaderboardRankingAchievements();

    // The coin unit seen by the last coin check of this run.
    static inline std::string lastCheckedCoinUnit;

    static void UnlockAchievementByPlaneLevel(int level, const Completion& completion = nullptr);
    static void UnlockAchievementByTotalMergesInADay(int totalMerges, const Completion& completion = nullptr);
    static void UnlockAchievementByTotalMergesAllTime(int totalMerges,
                                                      const Completion& completion = nullptr);
    static void UnlockAchievementByTimeSpentPlayingInOneDay(double timeSpent,
                                                            const Completion& completion = nullptr);
    static void UnlockAchievementByTotalTimePlayed(double totalTimePlayed,
                                                   const Completion& completion = nullptr);
    static void UnlockAchievementByTotalCoinEarnings(const std::string& totalCoins,
                                                     const Completion& completion = nullptr);
    static void UnlockAchievementByTotalVideoAdsWatched(int totalVideoAds,
                                                        const Completion& completion = nullptr);
    static void UnlockAchievementByLeaderboardRanking(double ranking, const Completion& completion = nullptr);
    static void UnlockAchievementByReturnAfterXDays(int, const Completion& = nullptr) {}

    static void UnlockAchievement(int key, const Ladder<int>& table, const std::string& logName,
                                  const Completion& completion);
    static void UnlockAchievement(double key, const Ladder<double>& table, const std::string& logName,
                                  const Completion& completion);
    static void UnlockAchievement(const std::string& key, const Ladder<std::string>& table,
                                  const std::string& logName, const Completion& completion);

    static void ShouldUnlockPlaneLevelAchievement(int levelIndex, const Completion& completion);
    static void AddToTotalMergesAllTimeAndCheckAchievement();
    static void AddToTotalMergesInADayAndCheckAchievement();
    static void AddToTotalVideoAdsWatchedAndCheckAchievement();
    static void CheckTotalCoinEarningAchievement();
    static void CheckLeaderboardRankingAchievement(int myRank);
    static void CheckTimePlayedAchievements();
    static void CheckConsecutiveDaysAchievements() {}
    static const Ladder<double>& GetTimeSpentPlayingInOneDayAchievements();
    static const Ladder<double>& GetTotalTimePlayedAchievements();

    static void CheckAllPendingPlaneLevelAchievements(int currentHighestLevel);
    static void CheckAllPendingAchievementsOnLogin();
    static void CheckAllPendingMergeAchievements(int totalMerges);
    static void CheckAllPendingTimePlayedAchievements(double totalTimePlayed);
    static void CheckAllPendingVideoAdsAchievements(int totalAdsWatched);

    // The coin steps a unit reports, first to last; empty for a unit that reports none.
    static std::vector<std::string> CoinStepsForUnit(const std::string& unit);
};
