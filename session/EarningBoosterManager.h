#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "session/ENUM_RewardItems.h"

// The x5 earning booster. So far the state that the end line and the income estimate read.
class EarningBoosterManager : public engine::Component, public engine::StateSource {
  public:
    static inline EarningBoosterManager* ins = nullptr;

    // Seconds left; 0 or less is idle.
    int remainingTime = 0;
    bool isTimerRunning = false;
    // A reward just granted the booster; the label shown after some windows close reads it.
    bool getEarningx5 = false;
    ENUM_RewardItems getBy = ENUM_RewardItems::nothing;

    // Adds the seconds and marks the grant; the countdown is not built yet.
    void BoostByLuckySpin(int time, ENUM_RewardItems reward, bool FromDailyReward = false);
    void PlayAnimaitionAndSoundAfterEarningx5();

    // The session's load and save of the remaining time; not built yet.
    void LoadRemainingTime() {}
    void SaveRemainingTime() {}

    std::string StateName() const override { return "EarningBoosterManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
