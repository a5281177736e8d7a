#pragma once

#include "engine/core/Component.h"

// The x5 earning booster. So far the state that the end line and the income estimate read.
class EarningBoosterManager : public engine::Component {
  public:
    static inline EarningBoosterManager* ins = nullptr;

    // Seconds left; 0 or less is idle.
    int remainingTime = 0;
    bool isTimerRunning = false;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
