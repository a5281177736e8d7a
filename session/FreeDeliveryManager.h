#pragma once

#include "engine/core/Component.h"

class FreeDeliveryManager : public engine::Component {
  public:
    static inline FreeDeliveryManager* ins = nullptr;

    double deliveryCoin = 0;

    void AddToCoin(double coin);
    // Pays the fund and empties it.
    void GetFreeDelivery();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
