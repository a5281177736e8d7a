/*
 * Turns levels, merge and ad counts, play time, coins and ranks into platform achievement reports.
 * A ladder pairs thresholds with ids by position, and a report has to name a threshold exactly, so
 * the checks compare the player's value with the steps and pass on the step, not the value. The
 * reports end in one template, Unlock, which finds the id and calls GPGAchievementsManager.
 * Counted events look for an exact hit as the counter rises, while the sign-in replay compares the
 * stored totals again. The changing static state is the last coin unit and the frame of the last
 * opened screen.
 */
#include "progression/AchievementManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/StateDump.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsKeyExtensions.h"
#include "foundations/RangedPrefs.h"
#include "foundations/UplayerPrefs.h"
#include "progression/GPGAchievementsManager.h"
#include "progression/TimeTracker.h"
#include "session/CoinManager.h"

namespace {

// The frame in which the achievements screen last opened for a new unlock.
int64_t screenFrame = -1;

// An empty unit lets the next coin check that finds a unit run in full, and -1 equals no frame
// number.
engine::StaticReset reset([] {
    AchievementManager::lastCheckedCoinUnit.clear();
    screenFrame = -1;
});

// The platform's achievements screen greets an achievement the player did not have yet, once
// for all the reports of one moment: a sign-in replays whole ladders, and a new top level
// reports every plane step below it again.
void ShowScreenForNewUnlock() {
    // Ten successes in frame 500 open the screen once; a success that arrives in frame 501 opens
    // it again, as the guard remembers only the last frame.
    if (screenFrame == engine::Time::frameCount) return;
    screenFrame = engine::Time::frameCount;
    GPGAchievementsManager::ShowAchievementsUI();
}

int StoredCount(ENUM_prefsKeys key);

// The global object registers the dump from its constructor, during static initialisation. The
// lambda reads the stored counters when it is called, so a dump shows the values of that moment.
struct DumpRegistration {
    DumpRegistration() {
        engine::StateDump::Register("AchievementManager", [] {
            return nlohmann::json{{"TotalMergesAllTime", StoredCount(ENUM_prefsKeys::TotalMergesAllTime)},
                                  {"TotalMergesInADay", StoredCount(ENUM_prefsKeys::TotalMergesInADay)},
                                  {"TotalVideoAdsWatched", StoredCount(ENUM_prefsKeys::TotalVideoAdsWatched)},
                                  {"HighestLevelPlane", StoredCount(ENUM_prefsKeys::HighestLevelPlane)},
                                  {"lastCheckedCoinUnit", AchievementManager::lastCheckedCoinUnit}};
        });
    }
} dumpRegistration;

template <class Key>
using Ladder = AchievementManager::Ladder<Key>;

// The platform ids, one per threshold in ladder order (configuration of the game's listing).
const std::vector<std::string> PlaneLevelAchievementIds = [] {
    std::vector<std::string> ids;
    // Gives 25 ids, from 15 to 135 in steps of 5. The loop must keep the same bounds and step as
    // the one in _planeLevelAchievements, since ids and levels are joined by position.
    for (int level = 15; level <= 135; level += 5)
        ids.push_back("achievement_plane_level_" + std::to_string(level));
    return ids;
}();
// Placeholder names, not platform ids: nothing in the game feeds this ladder.
const std::vector<std::string> DayMergeAchievementIds = {
    "achievement_id_1_merge_in_may", "achievement_id_5_merges_in_may", "achievement_id_10_merges_in_may",
    "achievement_id_50_merges_in_may", "achievement_id_100_merges_in_may"};
const std::vector<std::string> AllTimeMergeAchievementIds = {
    "achievement_merges_100",   "achievement_merges_500",   "achievement_merges_1000",
    "achievement_merges_5000",  "achievement_merges_10000", "achievement_merges_50000",
    "achievement_merges_100000"};
const std::vector<std::string> DayPlayTimeAchievementIds = {
    "achievement_day_play_10_minutes", "achievement_day_play_30_minutes", "achievement_day_play_1_hour",
    "achievement_day_play_3_hours", "achievement_day_play_5_hours"};
// The matching thresholds are in seconds, for example 90000 for the 25 hours step, as 25 times
// 3600.
const std::vector<std::string> TotalPlayTimeAchievementIds = {
    "achievement_play_1_hour",   "achievement_play_5_hours",  "achievement_play_10_hours",
    "achievement_play_25_hours", "achievement_play_50_hours", "achievement_play_100_hours"};
const std::vector<std::string> CoinEarningAchievementIds = {
    "achievement_coins_999999t",  "achievement_coins_999999aa", "achievement_coins_999999af",
    "achievement_coins_999999ak", "achievement_coins_999999ap", "achievement_coins_999999az"};
// Placeholder names: both operations of this ladder do nothing.
const std::vector<std::string> ReturnDaysAchievementIds = {"achievement_id_1_day", "achievement_id_2_days",
                                                           "achievement_id_3_days", "achievement_id_4_days"};
const std::vector<std::string> VideoAdsAchievementIds = {
    "achievement_ads_5",   "achievement_ads_20",  "achievement_ads_100", "achievement_ads_200",
    "achievement_ads_300", "achievement_ads_500", "achievement_ads_1000"};
const std::vector<std::string> LeaderboardRankAchievementIds = {
    "achievement_rank_top_1",     "achievement_rank_top_10",    "achievement_rank_top_100",
    "achievement_rank_top_500",   "achievement_rank_top_1000",  "achievement_rank_top_5000",
    "achievement_rank_top_10000", "achievement_rank_top_50000", "achievement_rank_top_100000"};

// Joins keys and ids by index. A key without an id gets an empty string, which Unlock treats as no
// achievement, and ids beyond the last key are dropped. Ladders copy the ids at their first use,
// so that use must come after this file's globals are initialised.
template <class Key>
Ladder<Key> Zip(const std::vector<Key>& keys, const std::vector<std::string>& ids) {
    Ladder<Key> ladder;
    for (size_t k = 0; k < keys.size(); ++k)
        ladder.emplace_back(keys[k], k < ids.size() ? ids[k] : std::string());
    return ladder;
}

std::string KeyText(int key) {
    return std::to_string(key);
}

// Whole numbers print without decimals, so 600.0 gives 600 and not the 600.000000 of
// std::to_string. The finite test and the 1e15 limit keep the value inside the range of long long,
// where the cast is defined.
std::string KeyText(double key) {
    if (std::isfinite(key) && std::trunc(key) == key && std::fabs(key) < 1e15)
        return std::to_string(static_cast<long long>(key));
    return std::to_string(key);
}

std::string KeyText(const std::string& key) {
    return key;
}

// Looks up the id by exact key, then asks the platform. A key of 17 in the plane ladder, with
// steps at 15 and 20, finds nothing and ends in a warning and completion(false), without a
// platform call. An empty id ends the same way.
template <class Key>
void Unlock(const Key& key, const Ladder<Key>& table, const std::string& logName,
            const AchievementManager::Completion& completion) {
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const auto& step) { return step.first == key; });
    if (found == table.end() || found->second.empty()) {
        LogManager::Warning("No achievement found for " + logName + ": " + KeyText(key));
        if (completion) completion(false);
        return;
    }
    // Read before the request, since afterwards a successful unlock could no longer be told from
    // an achievement the player already had.
    const bool unlockedBefore = GPGAchievementsManager::IsUnlocked(found->second);
    // The callback may run after this function has returned, so it holds copies of the completion
    // and the flag. The screen is requested before the completion runs, and a failed report never
    // opens it.
    GPGAchievementsManager::UnlockAchievement(found->second, [completion, unlockedBefore](bool success) {
        if (success && !unlockedBefore) ShowScreenForNewUnlock();
        if (completion) completion(success);
    });
}

int StoredCount(ENUM_prefsKeys key) {
    return RangedPrefs::Int(ToString(key), 0, 0, std::numeric_limits<int>::max());
}

// Returns the value it saved, so the caller tests the stored count. That count may already be the
// largest int, where a plain addition would overflow, so the step goes through
// RangedPrefs::Increment.
int CountOne(ENUM_prefsKeys key) {
    const int count = RangedPrefs::Increment(StoredCount(key));
    PrefsKeyExtensions::SetInt(key, count);
    return count;
}

// An exact hit, not a comparison: a counter that rises by one passes each threshold once, so 100
// merges report and 101 do not. This keeps one report per step instead of one per event.
template <class Key>
bool IsThreshold(const Ladder<Key>& table, const Key& key) {
    return std::any_of(table.begin(), table.end(), [&](const auto& step) { return step.first == key; });
}

// A NaN, infinite or negative stored value counts as 0 and therefore reaches no step; an infinite
// one would otherwise pass every threshold.
double StoredSeconds(ENUM_prefsKeys key) {
    const double seconds = UplayerPrefs::GetDouble(ToString(key), 0);
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

}  // namespace

// ---------------------------------------------------------------- ladders

const Ladder<int>& AchievementManager::_planeLevelAchievements() {
    // Built once at the first call and kept until the program ends, so callers may hold the
    // reference.
    static const Ladder<int> table = [] {
        std::vector<int> levels;
        for (int level = 15; level <= 135; level += 5) levels.push_back(level);
        return Zip(levels, PlaneLevelAchievementIds);
    }();
    return table;
}

const Ladder<int>& AchievementManager::_TotalMergesInADayAchievements() {
    static const Ladder<int> table = Zip<int>({50, 100, 300, 500, 1000}, DayMergeAchievementIds);
    return table;
}

const Ladder<int>& AchievementManager::_TotalMergesAllTimeAchievements() {
    static const Ladder<int> table =
        Zip<int>({100, 500, 1000, 5000, 10000, 50000, 100000}, AllTimeMergeAchievementIds);
    return table;
}

const Ladder<double>& AchievementManager::_TimeSpentPlayingInOneDayAchievements() {
    static const Ladder<double> table =
        Zip<double>({600, 1800, 3600, 10800, 18000}, DayPlayTimeAchievementIds);
    return table;
}

const Ladder<double>& AchievementManager::_TotalTimePlayedAchievements() {
    static const Ladder<double> table =
        Zip<double>({3600, 18000, 36000, 90000, 180000, 360000}, TotalPlayTimeAchievementIds);
    return table;
}

// The keys are matched character by character, comma and unit included. CoinStepsForUnit reads
// this table by index, so the order here must agree with the counts there.
const Ladder<std::string>& AchievementManager::TotalCoinEarningsAchievements() {
    static const Ladder<std::string> table =
        Zip<std::string>({"999,999t", "999,999aa", "999,999af", "999,999ak", "999,999ap", "999,999az"},
                         CoinEarningAchievementIds);
    return table;
}

const Ladder<int>& AchievementManager::_ReturnAfterXDaysAchievements() {
    static const Ladder<int> table = Zip<int>({1, 3, 7, 30}, ReturnDaysAchievementIds);
    return table;
}

const Ladder<int>& AchievementManager::_TotalVideoAdsWatchedAchievements() {
    static const Ladder<int> table = Zip<int>({5, 20, 100, 200, 300, 500, 1000}, VideoAdsAchievementIds);
    return table;
}

// Here a smaller number is the better result, so a step is reached when the rank is at or below
// its key.
const Ladder<double>& AchievementManager::_LeaderboardRankingAchievements() {
    static const Ladder<double> table =
        Zip<double>({1, 10, 100, 500, 1000, 5000, 10000, 50000, 100000}, LeaderboardRankAchievementIds);
    return table;
}

const Ladder<double>& AchievementManager::GetTimeSpentPlayingInOneDayAchievements() {
    return _TimeSpentPlayingInOneDayAchievements();
}

const Ladder<double>& AchievementManager::GetTotalTimePlayedAchievements() {
    return _TotalTimePlayedAchievements();
}

// ---------------------------------------------------------------- reports

void AchievementManager::UnlockAchievement(int key, const Ladder<int>& table, const std::string& logName,
                                           const Completion& completion) {
    Unlock(key, table, logName, completion);
}

void AchievementManager::UnlockAchievement(double key, const Ladder<double>& table,
                                           const std::string& logName, const Completion& completion) {
    Unlock(key, table, logName, completion);
}

void AchievementManager::UnlockAchievement(const std::string& key, const Ladder<std::string>& table,
                                           const std::string& logName, const Completion& completion) {
    Unlock(key, table, logName, completion);
}

void AchievementManager::UnlockAchievementByPlaneLevel(int level, const Completion& completion) {
    UnlockAchievement(level, _planeLevelAchievements(), "level", completion);
}

void AchievementManager::UnlockAchievementByTotalMergesInADay(int totalMerges, const Completion& completion) {
    UnlockAchievement(totalMerges, _TotalMergesInADayAchievements(), "total merges in a day", completion);
}

void AchievementManager::UnlockAchievementByTotalMergesAllTime(int totalMerges,
                                                               const Completion& completion) {
    UnlockAchievement(totalMerges, _TotalMergesAllTimeAchievements(), "total merges all time", completion);
}

// Expects a step in seconds, such as 1800. A measured 1803.4 equals no key, so
// CheckTimePlayedAchievements passes the threshold it has reached.
void AchievementManager::UnlockAchievementByTimeSpentPlayingInOneDay(double timeSpent,
                                                                     const Completion& completion) {
    UnlockAchievement(timeSpent, _TimeSpentPlayingInOneDayAchievements(), "time spent playing in one day",
                      completion);
}

void AchievementManager::UnlockAchievementByTotalTimePlayed(double totalTimePlayed,
                                                            const Completion& completion) {
    UnlockAchievement(totalTimePlayed, _TotalTimePlayedAchievements(), "total time played", completion);
}

void AchievementManager::UnlockAchievementByTotalCoinEarnings(const std::string& totalCoins,
                                                              const Completion& completion) {
    UnlockAchievement(totalCoins, TotalCoinEarningsAchievements(), "total coin earnings", completion);
}

void AchievementManager::UnlockAchievementByTotalVideoAdsWatched(int totalVideoAds,
                                                                 const Completion& completion) {
    UnlockAchievement(totalVideoAds, _TotalVideoAdsWatchedAchievements(), "total video ads watched",
                      completion);
}

void AchievementManager::UnlockAchievementByLeaderboardRanking(double ranking, const Completion& completion) {
    UnlockAchievement(ranking, _LeaderboardRankingAchievements(), "leaderboard ranking", completion);
}

// Each new top level reports every step below it again.
void AchievementManager::ShouldUnlockPlaneLevelAchievement(int levelIndex, const Completion& completion) {
    // Level 27 reports 15, 20 and 25, each with its own callback, so the completion is attached
    // three times; below 15 there is no report and it is not called.
    for (const auto& step : _planeLevelAchievements()) {
        const auto threshold = step.first;
        const auto& id = step.second;
        if (threshold > levelIndex) continue;
        // The callback can outlive the loop, so it copies the threshold, the id and the
        // completion.
        UnlockAchievementByPlaneLevel(threshold, [threshold, id, completion](bool success) {
            if (completion) completion(success);
            if (success)
                LogManager::Log("Achievement unlocked for plane level " + std::to_string(threshold) + ": " +
                                id);
            else
                LogManager::Warning("Failed to unlock achievement for plane level " +
                                    std::to_string(threshold));
        });
    }
}

// ---------------------------------------------------------------- counted events

void AchievementManager::AddToTotalMergesAllTimeAndCheckAchievement() {
    // The count is saved whether or not the platform accepts a report; a step missed here is
    // picked up from the stored total by CheckAllPendingMergeAchievements.
    const int count = CountOne(ENUM_prefsKeys::TotalMergesAllTime);
    if (IsThreshold(_TotalMergesAllTimeAchievements(), count)) UnlockAchievementByTotalMergesAllTime(count);
}

void AchievementManager::AddToTotalMergesInADayAndCheckAchievement() {
    const int count = CountOne(ENUM_prefsKeys::TotalMergesInADay);
    if (IsThreshold(_TotalMergesInADayAchievements(), count)) UnlockAchievementByTotalMergesInADay(count);
}

void AchievementManager::AddToTotalVideoAdsWatchedAndCheckAchievement() {
    const int count = CountOne(ENUM_prefsKeys::TotalVideoAdsWatched);
    if (IsThreshold(_TotalVideoAdsWatchedAchievements(), count))
        UnlockAchievementByTotalVideoAdsWatched(count);
}

// Turns a coin unit into ladder keys, highest step first. The unit ag gives 3, so the loop takes
// indexes 2, 1 and 0: 999,999af, 999,999aa and 999,999t. A unit outside the map, such as ac or an
// empty one, gives an empty list.
std::vector<std::string> AchievementManager::CoinStepsForUnit(const std::string& unit) {
    // A key is the unit that comes after a step's own unit, and the value is how many steps are
    // then passed. Values must not exceed the ladder's size, as they become indexes below.
    static const std::map<std::string, int> reached = {{"aa", 1}, {"ab", 2}, {"ag", 3},
                                                       {"al", 4}, {"aq", 5}, {"ba", 6}};
    const auto found = reached.find(unit);
    if (found == reached.end()) return {};
    std::vector<std::string> steps;
    const Ladder<std::string>& table = TotalCoinEarningsAchievements();
    for (int k = found->second; k-- > 0;) steps.push_back(table[static_cast<size_t>(k)].first);
    return steps;
}

void AchievementManager::CheckTotalCoinEarningAchievement() {
    LogManager::Log("coin achievement: Starting check");
    const std::string shown = CommonFunctions::GetShowableCoinWithUnit(CoinManager::GetTotalQuantity());
    // Stays empty for a total that ends in a digit; such a total leaves lastCheckedCoinUnit alone
    // and ends with no matching step.
    std::string unit;
    if (!shown.empty()) {
        LogManager::Log("coin achievement: Processing total coin string: " + shown);
        // std::isdigit is undefined for negative values other than EOF, so each char is converted
        // to unsigned char first.
        if (!std::isdigit(static_cast<unsigned char>(shown.back()))) {
            // Walks back to just behind the last digit. For 12.5ab it starts at 6 and stops at 4,
            // so the unit is ab. A text with no digit becomes the unit as a whole.
            size_t lastDigit = shown.size();
            while (lastDigit > 0 && !std::isdigit(static_cast<unsigned char>(shown[lastDigit - 1])))
                --lastDigit;
            unit = shown.substr(lastDigit);
            LogManager::Log("coin achievement: Extracted unit: " + unit);
            // A total that grows within one unit reaches no new step, so the check ends before any
            // report.
            if (unit == lastCheckedCoinUnit) {
                LogManager::Log("coin achievement: Unit hasn't changed, skipping check");
                return;
            }
            lastCheckedCoinUnit = unit;
            LogManager::Log("coin achievement: Updated last checked unit to: " + unit);
        }
    }
    LogManager::Log("coin achievement: Checking achievements for unit: " + unit);
    const std::vector<std::string> steps = CoinStepsForUnit(unit);
    if (steps.empty()) LogManager::Log("coin achievement: No matching achievement for unit: " + unit);
    for (const std::string& step : steps) {
        LogManager::Log("coin achievement: Unlocking " + step + " achievement");
        UnlockAchievementByTotalCoinEarnings(step);
    }
}

// A rank of 0 or below is no leaderboard position (none known yet) and reports nothing.
void AchievementManager::CheckLeaderboardRankingAchievement(int myRank) {
    if (myRank <= 0) {
        LogManager::Log("leaderboard achievement: no rank to check (" + std::to_string(myRank) + ")");
        return;
    }
    Ladder<double> descending = _LeaderboardRankingAchievements();
    std::sort(descending.begin(), descending.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& step : descending)
        LogManager::Log("Checking leaderboard achievement for rank " + std::to_string(myRank) +
                        " against achievement key " + KeyText(step.first));
    // Rank 57 skips 10 and 1 and reports the seven steps from 100000 down to 100. A rank beyond
    // 100000 reports none.
    for (const auto& [threshold, id] : descending) {
        if (myRank > threshold) continue;
        LogManager::Log("leaderboard achievement Unlocking leaderboard ranking achievement: " + id +
                        " for rank " + std::to_string(myRank));
        UnlockAchievementByLeaderboardRanking(threshold);
    }
}

// A total of 20000 seconds reports 3600 and 18000, and 2000 seconds today report 600 and 1800.
// Each call repeats steps passed earlier; the unlockedBefore flag in Unlock keeps these from
// opening the screen.
void AchievementManager::CheckTimePlayedAchievements() {
    const double total = StoredSeconds(ENUM_prefsKeys::TotalTimePlayed);
    const double today = StoredSeconds(ENUM_prefsKeys::TodayPlayTime);
    for (const auto& [threshold, id] : _TotalTimePlayedAchievements())
        if (threshold <= total) UnlockAchievementByTotalTimePlayed(threshold);
    for (const auto& [threshold, id] : _TimeSpentPlayingInOneDayAchievements())
        if (threshold <= today) UnlockAchievementByTimeSpentPlayingInOneDay(threshold);
}

// ---------------------------------------------------------------- sign-in replay

void AchievementManager::CheckAllPendingPlaneLevelAchievements(int currentHighestLevel) {
    if (!GPGAchievementsManager::IsAuthenticated()) {
        LogManager::Warning("Cannot check pending achievements - user not authenticated");
        return;
    }
    LogManager::Log("Checking pending plane level achievements up to level " +
                    std::to_string(currentHighestLevel));
    ShouldUnlockPlaneLevelAchievement(currentHighestLevel, nullptr);
}

// Replays stored progress to catch steps reached while no report could succeed. It goes through
// planes, merges, total play time, coins and ads, then leaves the day's play time to TimeTracker.
// Leaderboard ranks are not part of it, as their check needs a rank from its caller.
void AchievementManager::CheckAllPendingAchievementsOnLogin() {
    if (!GPGAchievementsManager::IsAuthenticated()) {
        LogManager::Warning("Cannot check pending achievements - user not authenticated");
        return;
    }
    LogManager::Log("Checking all pending achievements after login");
    CheckAllPendingPlaneLevelAchievements(
        RangedPrefs::Int(ToString(ENUM_prefsKeys::HighestLevelPlane), 1, 0, std::numeric_limits<int>::max()));
    CheckAllPendingMergeAchievements(StoredCount(ENUM_prefsKeys::TotalMergesAllTime));
    CheckAllPendingTimePlayedAchievements(StoredSeconds(ENUM_prefsKeys::TotalTimePlayed));
    CheckTotalCoinEarningAchievement();
    CheckAllPendingVideoAdsAchievements(StoredCount(ENUM_prefsKeys::TotalVideoAdsWatched));
    // Day play-time steps whose report failed while signed out.
    if (TimeTracker::ins) TimeTracker::ins->ReportMissedSteps();
}

// Compares with at or below, unlike the exact test of the counting methods: 1200 merges report
// 100, 500 and 1000 again. The sign-in test is left to the caller.
void AchievementManager::CheckAllPendingMergeAchievements(int totalMerges) {
    LogManager::Log("Checking pending merge achievements for total merges: " + std::to_string(totalMerges));
    for (const auto& [threshold, id] : _TotalMergesAllTimeAchievements())
        if (threshold <= totalMerges) UnlockAchievementByTotalMergesAllTime(threshold);
}

void AchievementManager::CheckAllPendingTimePlayedAchievements(double totalTimePlayed) {
    LogManager::Log("Checking pending time played achievements for total time: " + KeyText(totalTimePlayed));
    for (const auto& [threshold, id] : _TotalTimePlayedAchievements())
        if (threshold <= totalTimePlayed) UnlockAchievementByTotalTimePlayed(threshold);
}

// With 150 ads watched this reports 5, 20 and 100.
void AchievementManager::CheckAllPendingVideoAdsAchievements(int totalAdsWatched) {
    LogManager::Log("Checking pending video ads achievements for total ads: " +
                    std::to_string(totalAdsWatched));
    for (const auto& [threshold, id] : _TotalVideoAdsWatchedAchievements())
        if (threshold <= totalAdsWatched) UnlockAchievementByTotalVideoAdsWatched(threshold);
}
