#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The x2 speed booster. So far the state that racing vehicles and the income estimate read.
class SpeedBoosterManager : public engine::Component, public engine::StateSource {
  public:
    static inline SpeedBoosterManager* ins = nullptr;

    // Seconds left; 0 or less is idle.
    int remainingTime = 0;
    bool isTimerRunning = false;
    // A reward just granted the booster; the label shown after some windows close reads it.
    bool getSpeedx2 = false;

    // The session's load and save of the remaining time; not built yet.
    void LoadRemainingTime(bool /*isResume*/) {}
    void SaveRemainingTime() {}

    std::string StateName() const override { return "SpeedBoosterManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
