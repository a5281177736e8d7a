#include "progression/AchievementManager.h"

void AchievementManager::ShouldUnlockPlaneLevelAchievement(int, const std::function<void(bool)>&) {}

void AchievementManager::CheckTotalCoinEarningAchievement() {}
