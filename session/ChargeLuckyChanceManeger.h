#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Lucky-spin charges. So far the session's load and save calls; the charges are not built yet.
class ChargeLuckyChanceManeger : public engine::Component {
  public:
    static inline ChargeLuckyChanceManeger* ins = nullptr;

    void LoadLastChargeChance() {}
    void SaveLastChargeChance() {}
    // Hides the lucky-spin badge at start when no charge is ready; not built yet.
    engine::Routine DisableTagAtStartCheck();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
