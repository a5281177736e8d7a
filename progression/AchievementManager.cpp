#include "progression/AchievementManager.h"

#include "foundations/PrefsKeyExtensions.h"

void AchievementManager::ShouldUnlockPlaneLevelAchievement(int, const std::function<void(bool)>&) {}

void AchievementManager::CheckTotalCoinEarningAchievement() {}

void AchievementManager::AddToTotalMergesAllTimeAndCheckAchievement() {
    const int total = PrefsKeyExtensions::GetInt(ENUM_prefsKeys::TotalMergesAllTime, 0);
    PrefsKeyExtensions::SetInt(ENUM_prefsKeys::TotalMergesAllTime, total + 1);
}
