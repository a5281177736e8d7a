#pragma once

#include "engine/core/Component.h"

// Daily rewards. So far the start-up flag that the session's late start sets.
class DailyRewardsManager : public engine::Component {
  public:
    static inline DailyRewardsManager* ins = nullptr;

    bool dailyStartupHandled = false;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
