#pragma once

#include "engine/core/Component.h"
#include "session/ENUM_RewardItems.h"

// The x5 earning booster. So far the state that the end line and the income estimate read.
class EarningBoosterManager : public engine::Component {
  public:
    static inline EarningBoosterManager* ins = nullptr;

    // Seconds left; 0 or less is idle.
    int remainingTime = 0;
    bool isTimerRunning = false;
    // A grant not yet celebrated with the booster label.
    bool getEarningx5 = false;
    ENUM_RewardItems getBy = ENUM_RewardItems::nothing;

    // Adds the seconds and marks the grant; the countdown is not built yet.
    void BoostByLuckySpin(int time, ENUM_RewardItems reward, bool FromDailyReward = false);
    void PlayAnimaitionAndSoundAfterEarningx5();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
