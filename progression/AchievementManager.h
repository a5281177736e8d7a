#pragma once

#include <functional>

#include "engine/core/Component.h"

class AchievementManager : public engine::Component {
  public:
    static void ShouldUnlockPlaneLevelAchievement(int levelIndex,
                                                  const std::function<void(bool)>& completion);
    static void CheckTotalCoinEarningAchievement();
    // Counts one merge in the stored all-time total; the achievements themselves are not built yet.
    static void AddToTotalMergesAllTimeAndCheckAchievement();
};
