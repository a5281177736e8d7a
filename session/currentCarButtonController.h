#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class currentCarButtonController : public engine::Component {
  public:
    static inline currentCarButtonController* ins = nullptr;

    void UpdateCarBuyablePossibility();
    // Re-reads the offered vehicle after a new level unlocks; the buy button is not built yet.
    engine::Routine InitButton();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
