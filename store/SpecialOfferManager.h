#pragma once

#include "engine/core/Component.h"

// The special offer of the diamond shop. The offer itself comes with the shops; so far the
// window hub's start asks for it and the request is counted.
class SpecialOfferManager : public engine::Component {
  public:
    static inline SpecialOfferManager* ins = nullptr;

    int specialDataRequests = 0;

    void GetSpecialDataFromServer();
    // The bought offer's prize; false while the offer has no contents to pay (not built yet).
    bool GiveSpecialPrize();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
