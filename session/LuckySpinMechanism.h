#pragma once

#include "engine/core/Component.h"
#include "session/ENUM_luckyBonus.h"

// The lucky spin. So far the result of the last spin, which its congratulation page grants.
class LuckySpinMechanism : public engine::Component {
  public:
    static inline LuckySpinMechanism* ins = nullptr;

    ENUM_luckyBonus _enumLuckySpinState = ENUM_luckyBonus::_start;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
