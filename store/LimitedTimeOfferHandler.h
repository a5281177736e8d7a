#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The limited-time offer. So far the re-check a new top level asks for.
class LimitedTimeOfferHandler : public engine::Component {
  public:
    static inline LimitedTimeOfferHandler* ins = nullptr;

    // The second offer page.
    engine::Ref<engine::GameObject> limitedTimeOffer2;

    // Sets the re-check flags; the offer itself is not built yet.
    void ResetValuesForCheck();
    // The bought offer's prize; false while the offer has no contents to pay (not built yet).
    bool GiveLimitedTimeOfferPrize();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
