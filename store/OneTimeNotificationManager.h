#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The one-time offer that a push message asks for. So far the call of the loading sequence; the
// offer is not built yet.
class OneTimeNotificationManager : public engine::Component {
  public:
    static inline OneTimeNotificationManager* ins = nullptr;

    engine::Routine Initialize();
    // The bought offer's prize; false while the offer has no contents to pay (not built yet).
    bool GiveOneTimeOfferPrize();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
