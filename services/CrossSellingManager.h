#pragma once

#include "engine/core/Component.h"

// Cross-promotion boxes. So far the restart after a level-up.
class CrossSellingManager : public engine::Component {
  public:
    static inline CrossSellingManager* ins = nullptr;

    // Which cross-promotion box is due; the timers that set them are not built yet.
    bool timeToDropCrossSelling = false;
    bool firstCrossSelling = false;
    bool secondCrossSelling = false;

    bool timeToFirstCrossSelling() const;
    bool timeToSecondCrossSelling() const;

    // Restarts the cross-promotion check later; the promotion itself is not built yet.
    void StartAfterLevelUp(bool firstCrossSelling);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
