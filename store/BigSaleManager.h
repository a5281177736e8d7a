#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The big sale: whether a coin purchase of a vehicle well below the top level offers more of it
// for diamonds or an ad, and the counters of the sales taken.
class BigSaleManager : public engine::Component, public engine::StateSource {
  public:
    static inline BigSaleManager* ins = nullptr;
    static constexpr int64_t kPauseSeconds = 86400;

    int startLevel = 6;
    int maxEarnedUpgradeTime = 10;
    // Seconds that must pass after the last showing.
    int freeUpgradeInterval = 300;
    // The interval after a taken sale; the configuration's at creation.
    int timeInterval = 180;
    // Whole seconds since 0001-01-01 UTC.
    int64_t lastShowFreeUpgradeTime = 0;
    int earnedTime = 0;
    int carCount = 0;

    // Sets the offered count; true when the purchase of that level shows the sale.
    bool ShouldShowBigSale(int carLevel);
    void UpdateLastShowTime();
    // Fills the sale window (the window's controller) for the purchase.
    void SetBigSaleWindow(int carIndex, bool isInShop);
    void LoadFreeUpgradeData();
    void SaveFreeUpgradeData();
    int GetCarCount() const { return carCount; }
    void IncreaseEarnedTime();
    void ChangeIntervalTime() { freeUpgradeInterval = timeInterval; }

    std::string StateName() const override { return "BigSaleManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
