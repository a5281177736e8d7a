#include "progression/AchievementManager.h"

#include <limits>

#include "foundations/PrefsKeyExtensions.h"
#include "foundations/RangedPrefs.h"

void AchievementManager::ShouldUnlockPlaneLevelAchievement(int, const std::function<void(bool)>&) {}

void AchievementManager::CheckTotalCoinEarningAchievement() {}

void AchievementManager::AddToTotalMergesAllTimeAndCheckAchievement() {
    const int total =
        RangedPrefs::Int(ToString(ENUM_prefsKeys::TotalMergesAllTime), 0, 0, std::numeric_limits<int>::max());
    PrefsKeyExtensions::SetInt(ENUM_prefsKeys::TotalMergesAllTime, RangedPrefs::Increment(total));
}
