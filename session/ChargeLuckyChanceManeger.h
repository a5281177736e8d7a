#pragma once

#include "engine/core/Component.h"

// Lucky-spin charges. So far the session's load and save calls; the charges are not built yet.
class ChargeLuckyChanceManeger : public engine::Component {
  public:
    static inline ChargeLuckyChanceManeger* ins = nullptr;

    void LoadLastChargeChance() {}
    void SaveLastChargeChance() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
