#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MemberShipGuiController;
class OfflineEarningManager;

// The screen-fitting side of the HUD. So far the call the session start makes; the fitting itself
// is not built yet.
class GameHudManager : public engine::Component {
  public:
    static inline GameHudManager* ins = nullptr;

    engine::Ref<OfflineEarningManager> offlineEarningManager;
    // The membership page.
    engine::Ref<MemberShipGuiController> memberShipGuiController;

    void CalculateScreenRatio() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
