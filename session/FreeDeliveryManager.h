#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The delivery fund: every coin income is added to it; each cycle turns it into the value of a
// free-delivery box, which a rewarded video pays through the congratulation page. The fund and
// the box value live only in memory.
class FreeDeliveryManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kCycleSeconds = 780;

    static inline FreeDeliveryManager* ins = nullptr;

    double deliveryCoin = 0;
    double getCoin = 0;
    // A video was watched and its box value not yet handed to the congratulation page.
    bool rewarded = false;

    void AddToCoin(double coin);
    // Waits `delay` game seconds, moves the fund into the box value, then runs again every 780 s.
    engine::Routine InitializeFreeDeliveryBox(int delay);
    // The delivery window's video button.
    void GetDeliveryCoinByAds();
    // Opens the congratulation page for a watched video's box value, once.
    void AdsReward();
    // The congratulation page's confirm: pays the box value.
    void GetFreeDelivery();
    void SetDeliverCoin(double coin) { deliveryCoin = coin; }
    double GetDeliverCoin() const { return getCoin; }

    std::string StateName() const override { return "FreeDeliveryManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
};
