#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// The gold exchange page: the amount of gold about to be bought, the coins it costs, and the
// controls that change the amount. The scene binds EndTriggerInputField to the amount field's
// end of editing and OnValueChange to its selection.
class GoldHudManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kHoldFirstDelaySeconds = 0.5;
    static constexpr double kHoldRepeatSeconds = 0.01;

    static inline GoldHudManager* ins = nullptr;

    double currentGold = 1;
    bool isAllowedToExchange = false;
    int holdActoin = 0;
    int ratioCount = 0;
    engine::RoutineHandle holdButton;

    engine::Ref<engine::InputField> goldToExchangeText;
    engine::Ref<engine::Text> coinNeededText;
    engine::Ref<engine::Button> ExchangeButton;
    engine::Ref<engine::Button> addButton;
    engine::Ref<engine::Button> reduceButton;
    engine::Ref<engine::Button> maxButton;
    engine::Ref<engine::Button> minButton;
    engine::Ref<engine::Text> ExchangeRateText;
    engine::Ref<engine::Text> ExchangeRateOffRate;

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
