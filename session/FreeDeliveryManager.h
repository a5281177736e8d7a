#pragma once

#include "engine/core/Component.h"

class FreeDeliveryManager : public engine::Component {
  public:
    static inline FreeDeliveryManager* ins = nullptr;

    double deliveryCoin = 0;

    void AddToCoin(double coin);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
