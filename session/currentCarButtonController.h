#pragma once

#include "engine/core/Component.h"

class currentCarButtonController : public engine::Component {
  public:
    static inline currentCarButtonController* ins = nullptr;

    void UpdateCarBuyablePossibility();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
