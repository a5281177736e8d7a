#pragma once

#include "engine/core/Component.h"

// Speed rewards. So far the session's load and save calls; the rewards are not built yet.
class SpeedRewardManager : public engine::Component {
  public:
    static inline SpeedRewardManager* ins = nullptr;

    void LoadLastShowTime() {}
    void SaveLastShowTime() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
