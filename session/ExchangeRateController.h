/*
 * Ties the generic tycoon item to the exchange rate: the constructor hands the base its type and
 * numbers, the overrides add registration and effect.
 */
#pragma once

#include "session/TycoonItemController.h"

// The exchange-rate upgrade: gold for fewer coins.
class ExchangeRateController : public TycoonItemController {
  public:
    static inline ExchangeRateController* ins = nullptr;

    ExchangeRateController() : TycoonItemController(ENUM_tycoonBoosterType::exchangeRate, 2.75f, 14, 0.25f) {}

  protected:
    void Awake() override;
    void OnDestroy() override;
    void ApplyUpgrade(int newLevel) override;
};
