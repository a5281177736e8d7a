#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"

// The animated coin count-up of the top bar. A gain first hands over the balance before it, then
// asks for the count-up; the count moves the shown leading digits towards the new balance in
// shrinking steps, 0.1 s apart, and ends on the balance in its unit form.
class CoinCounterHandler : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kStepSeconds = 0.1;

    static inline CoinCounterHandler* ins = nullptr;

    engine::Ref<engine::Text> coinText;
    double oldQuantity = 0;
    int oldQuantityUnit = 0;
    int newQuantityUnit = 0;
    float fireTime = 0.3f;
    bool stopAnimation = false;
    bool counter = false;

    void SetOldQuantity(double quantity);
    void ShowCoinCounter();

    std::string StateName() const override { return "CoinCounterHandler"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Show(const std::string& text);
    engine::Routine AnimationTimer();
    engine::Routine CounterLooper();
    static int CountStep(int difference);
};
