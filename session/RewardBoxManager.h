#pragma once

#include "engine/core/Component.h"

// The reward box. So far the due flag the box loop reads and the tap it receives; the page is not
// built yet.
class RewardBoxManager : public engine::Component {
  public:
    static inline RewardBoxManager* ins = nullptr;

    bool timeToDropRewardBox = false;
    int boxClicks = 0;

    void OnBoxClick() { ++boxClicks; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
