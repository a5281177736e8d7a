#pragma once

#include "engine/core/Component.h"

// The screen-fitting side of the HUD. So far the call the session start makes; the fitting itself
// is not built yet.
class GameHudManager : public engine::Component {
  public:
    static inline GameHudManager* ins = nullptr;

    void CalculateScreenRatio() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
