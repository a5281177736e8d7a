#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The gold balance and the coin price of one gold, which the exchange-rate upgrade lowers.
class GoldManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr float kBaseExchangeRate = 10000;
    static constexpr float kRateStepPercent = 2.75f;

    static inline GoldManager* ins = nullptr;
    static inline double quantity = 0;
    // Coins per gold.
    static inline float exchangeRate = kBaseExchangeRate;

    static void Add(double amount);
    // Does nothing when the balance does not cover the amount; says whether it took the amount.
    static bool Reduce(double amount);
    static void Exchange(double goldQuantity);
    static bool HasEnoughCoinForExchange(double goldQuantity);
    static double MaxGoldCanExchange();
    static double GetQuantity() { return quantity; }

    void SetExchangeRate();
    void LoadGold();
    void SaveGold();

    std::string StateName() const override { return "GoldManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static void ShowBalance();
};
