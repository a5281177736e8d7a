#pragma once

#include <functional>

#include "engine/core/Component.h"

class AchievementManager : public engine::Component {
  public:
    static void ShouldUnlockPlaneLevelAchievement(int levelIndex,
                                                  const std::function<void(bool)>& completion);
    static void CheckTotalCoinEarningAchievement();
};
