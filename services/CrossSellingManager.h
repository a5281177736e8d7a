#pragma once

#include "engine/core/Component.h"

// Cross-promotion boxes. So far the restart after a level-up.
class CrossSellingManager : public engine::Component {
  public:
    static inline CrossSellingManager* ins = nullptr;

    // Restarts the cross-promotion check later; the promotion itself is not built yet.
    void StartAfterLevelUp(bool firstCrossSelling);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
