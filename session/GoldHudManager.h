#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The gold exchange page: the amount of gold about to be bought, the coins it costs, and the
// controls that change the amount. The controls' shown state is kept here until the interface
// layer binds it to its widgets.
class GoldHudManager : public engine::Component, public engine::StateSource {
  public:
    struct AmountField {
        std::string text;
        bool isFocused = false;
        bool integerInput = false;
    };
    struct Control {
        bool interactable = true;
    };

    static constexpr double kHoldFirstDelaySeconds = 0.5;
    static constexpr double kHoldRepeatSeconds = 0.01;

    static inline GoldHudManager* ins = nullptr;

    double currentGold = 1;
    bool isAllowedToExchange = false;
    int holdActoin = 0;
    int ratioCount = 0;
    engine::RoutineHandle holdButton;

    AmountField goldToExchangeText;
    std::string coinNeededText;
    Control ExchangeButton;
    Control addButton;
    Control reduceButton;
    Control maxButton;
    Control minButton;
    std::string ExchangeRateText;
    std::string ExchangeRateOffRate;

    void UpdateStatistics();
    void HoldAddKey();
    void HoldReduceKey();
    void PointerUp();
    void AddOne(double ratio);
    void ReduceOne(double ratio);
    void SetMax();
    void SetMin();
    void Exchange();
    void EndTriggerInputField();
    void OnValueChange();
    void ExchangeButtonsTurnOn(bool turnOn);
    static double HowManyCoinByGold(double goldQuantity);
    void UpdateRequiredCoinToExchange(const std::string& text);
    void UpdateGoldText(const std::string& text);

    std::string StateName() const override { return "GoldHudManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void StartHold(int action);
    engine::Routine HoldRoutine();
    // Repeat n of a hold steps by (n div 5 + 1) cubed.
    static double HoldStep(int repeat);
};
