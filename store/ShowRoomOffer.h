#pragma once

#include "engine/core/Component.h"

// The showroom sale. So far the preparation the vehicle progress bar asks for once per top level;
// the sale itself is still to come.
class ShowRoomOffer : public engine::Component {
  public:
    static inline ShowRoomOffer* ins = nullptr;

    int preparedSales = 0;

    void SetPreDetailsToCall() { ++preparedSales; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
