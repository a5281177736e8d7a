/*
 * Adds the seconds played to a stored total and a stored sum for the day, reports achievement
 * steps as the sums reach them, and counts consecutive days of play. Awake and each return from a
 * pause run InitializeTimeTracking, which settles the date change and picks the next steps. Update
 * then calls UpdatePlayTime at intervals, and pausing or quitting calls it once more before
 * saving. Day steps that were refused are kept in the preferences until ReportMissedSteps tries
 * them again.
 */
#include "progression/TimeTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/BoundedJson.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/RangedPrefs.h"
#include "foundations/UplayerPrefs.h"
#include "progression/AchievementManager.h"

namespace {

engine::StaticReset reset([] { TimeTracker::ins = nullptr; });

std::vector<double> Thresholds(const AchievementManager::Ladder<double>& ladder) {
    std::vector<double> thresholds;
    for (const auto& step : ladder) thresholds.push_back(step.first);
    return thresholds;
}

double StoredSeconds(ENUM_prefsKeys key) {
    const double seconds = UplayerPrefs::GetDouble(ToString(key), 0);
    // A negative, infinite or NaN value counts as 0; a stored NaN would otherwise spread into each
    // later sum.
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

std::optional<int64_t> DayOf(const std::string& date) {
    int year = 0;
    unsigned month = 0, day = 0;
    char tail = 0;
    // The extra %c catches trailing text: "2024-05-01" fills three fields and passes,
    // "2024-05-01x" fills four and is refused.
    if (std::sscanf(date.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &tail) != 3) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return engine::DaysFromCivil(year, month, day);
}

}  // namespace

double TimeTracker::Now() {
    return engine::Time::unscaledTime;
}

std::string TimeTracker::LocalDate() {
    const std::tm local = engine::DeviceClock::LocalNow();
    char text[40];
    // tm counts years from 1900 and months from 0, so 124, 0, 5 becomes "2024-01-05", the form
    // DayOf reads back.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

void TimeTracker::Awake() {
    // A second tracker stops here, so it neither outlives its scene nor touches the stored day and
    // streak.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    InitializeTimeTracking();
}

void TimeTracker::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void TimeTracker::InitializeTimeTracking() {
    sessionStartTime = lastUpdateTime = Now();
    const std::string today = LocalDate();
    const std::string last = UplayerPrefs::GetString(ToString(ENUM_prefsKeys::LastPlayDate), "");
    const std::string days = ToString(ENUM_prefsKeys::ConsecutiveDaysPlayed);
    if (last.empty() || last == "-1") {
        UplayerPrefs::SetInt(days, 1);
    } else if (last != today) {
        const std::optional<int64_t> from = DayOf(last), to = DayOf(today);
        // A date that can't be read counts as a gap of 2, which restarts the streak. From
        // 2024-02-28 to 2024-02-29 the gap is 1 and the streak grows; to 2024-03-01 it is 2 and
        // the streak is 1 again. A negative gap, from a clock set back, keeps the streak, yet the
        // day's time still restarts.
        const int64_t gap = from && to ? *to - *from : 2;
        if (gap == 1)
            UplayerPrefs::SetInt(days, RangedPrefs::Increment(RangedPrefs::Int(days, 0, 0, INT32_MAX)));
        else if (gap >= 2)
            UplayerPrefs::SetInt(days, 1);
        UplayerPrefs::SetDouble(ToString(ENUM_prefsKeys::TodayPlayTime), 0);
    }
    // Worked out at every start, so a run on the date of the last one still reports its steps.
    UpdateAchievementThresholds();
    // Must stay after the read of the old date above, or each start would look like the same day.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastPlayDate), today);
}

// Finds the smallest step strictly above currentTime, in whatever order the steps come: 3600 among
// 7200, 3600 and 10800 gives 7200. The -1 for none left fails the "> 0" tests in UpdatePlayTime,
// which ends the reporting.
double TimeTracker::FindNextThreshold(double currentTime, const std::vector<double>& thresholds) {
    std::optional<double> next;
    for (double threshold : thresholds)
        if (threshold > currentTime && (!next || threshold < *next)) next = threshold;
    return next.value_or(-1);
}

// Reads the stored sums, so on a new day it must run after TodayPlayTime is set to 0; otherwise
// the steps passed yesterday would be skipped.
void TimeTracker::UpdateAchievementThresholds() {
    nextTotalTimeThreshold =
        FindNextThreshold(StoredSeconds(ENUM_prefsKeys::TotalTimePlayed),
                          Thresholds(AchievementManager::_TotalTimePlayedAchievements()));
    nextDailyTimeThreshold =
        FindNextThreshold(StoredSeconds(ENUM_prefsKeys::TodayPlayTime),
                          Thresholds(AchievementManager::_TimeSpentPlayingInOneDayAchievements()));
    LogManager::Log("Next achievement thresholds - Daily: " + std::to_string(nextDailyTimeThreshold) +
                    "s, Total: " + std::to_string(nextTotalTimeThreshold) + "s");
}

void TimeTracker::Update() {
    const double now = Now();
    if (now - lastUpdateTime < UPDATE_INTERVAL) return;
    UpdatePlayTime();
    lastUpdateTime = now;
}

void TimeTracker::UpdatePlayTime() {
    const double now = Now();
    // Only the time since the last call is added, as sessionStartTime moves to now at the end.
    // With a start of 100, now 130 and a stored total of 3590, the new total is 3620: a step at
    // 3600 is reported and the next is sought above 3620.
    const double elapsed = std::max(0.0, now - sessionStartTime);
    const double total = StoredSeconds(ENUM_prefsKeys::TotalTimePlayed) + elapsed;
    const double today = StoredSeconds(ENUM_prefsKeys::TodayPlayTime) + elapsed;
    UplayerPrefs::SetDouble(ToString(ENUM_prefsKeys::TotalTimePlayed), total);
    UplayerPrefs::SetDouble(ToString(ENUM_prefsKeys::TodayPlayTime), today);
    if (nextTotalTimeThreshold > 0 && total >= nextTotalTimeThreshold) {
        AchievementManager::UnlockAchievementByTotalTimePlayed(nextTotalTimeThreshold);
        nextTotalTimeThreshold =
            FindNextThreshold(total, Thresholds(AchievementManager::_TotalTimePlayedAchievements()));
    }
    if (nextDailyTimeThreshold > 0 && today >= nextDailyTimeThreshold) {
        ReportDayStep(nextDailyTimeThreshold);
        nextDailyTimeThreshold =
            FindNextThreshold(today, Thresholds(AchievementManager::_TimeSpentPlayingInOneDayAchievements()));
    }
    // Without this the same seconds would be added again at the next call.
    sessionStartTime = now;
}

// A step refused while signed out waits for the next sign-in instead of being lost.
void TimeTracker::ReportDayStep(double threshold) {
    AchievementManager::UnlockAchievementByTimeSpentPlayingInOneDay(threshold, [threshold](bool success) {
        // The answer may come after this tracker is gone, so the callback goes through ins and
        // holds the threshold by value.
        if (success || !ins) return;
        std::vector<double> missed = ins->MissedDaySteps();
        // A step refused more than once is still listed only once.
        if (std::find(missed.begin(), missed.end(), threshold) == missed.end()) missed.push_back(threshold);
        ins->StoreMissedDaySteps(missed);
    });
}

void TimeTracker::ReportMissedSteps() {
    const std::vector<double> missed = MissedDaySteps();
    std::vector<double> still;
    for (double threshold : missed)
        AchievementManager::UnlockAchievementByTimeSpentPlayingInOneDay(threshold,
                                                                        [&still, threshold](bool ok) {
                                                                            if (!ok)
                                                                                still.push_back(threshold);
                                                                        });
    if (still != missed) StoreMissedDaySteps(still);
}

std::vector<double> TimeTracker::MissedDaySteps() const {
    const std::string text = UplayerPrefs::GetString(kMissedDayStepsKey, "-1");
    std::vector<double> steps;
    // "-1" is the default for a missing key; like a text that is not a JSON array, it gives an
    // empty list.
    if (text == "-1") return steps;
    const std::optional<nlohmann::json> list =
        engine::BoundedJson::Parse(text, "Missed play-time steps", engine::BoundedJson::kSavedValue);
    if (!list || !list->is_array()) return steps;
    const std::vector<double> known = Thresholds(AchievementManager::_TimeSpentPlayingInOneDayAchievements());
    // Only steps still on the ladder are kept. The exact comparison of doubles works because the
    // JSON library writes them so that they read back unchanged.
    for (const nlohmann::json& item : *list)
        if (item.is_number() && std::find(known.begin(), known.end(), item.get<double>()) != known.end())
            steps.push_back(item.get<double>());
    return steps;
}

void TimeTracker::StoreMissedDaySteps(const std::vector<double>& steps) const {
    // An empty list removes the key, so the next read takes the short "-1" way.
    if (steps.empty())
        UplayerPrefs::DeleteByKey(kMissedDayStepsKey);
    else
        UplayerPrefs::SetString(kMissedDayStepsKey, nlohmann::json(steps).dump());
}

// Leaving the game stores the times at once: the session's own save may already have run.
void TimeTracker::OnApplicationPause(bool paused) {
    if (paused) {
        UpdatePlayTime();
        engine::Preferences::Save();
        return;
    }
    // Time spent away is not counted. The full start runs again because the date may have changed
    // meanwhile; the seconds before the pause were already stored under the old day.
    sessionStartTime = Now();
    InitializeTimeTracking();
}

void TimeTracker::OnApplicationQuit() {
    // Must come before Save, or the seconds since the last interval would miss the write.
    UpdatePlayTime();
    engine::Preferences::Save();
}

// The times are the stored ones, so they lag by the seconds since the last UpdatePlayTime.
nlohmann::json TimeTracker::DumpState() const {
    return {
        {"TotalTimePlayed", StoredSeconds(ENUM_prefsKeys::TotalTimePlayed)},
        {"TodayPlayTime", StoredSeconds(ENUM_prefsKeys::TodayPlayTime)},
        {"ConsecutiveDaysPlayed", UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::ConsecutiveDaysPlayed), 0)},
        {"LastPlayDate", UplayerPrefs::GetString(ToString(ENUM_prefsKeys::LastPlayDate), "")},
        {"nextDailyTimeThreshold", nextDailyTimeThreshold},
        {"nextTotalTimeThreshold", nextTotalTimeThreshold},
        {"missedDaySteps", MissedDaySteps()}};
}
