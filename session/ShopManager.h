#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/StateDump.h"

class ShopItemController;

// The vehicle shop's logic: the price rule every coin price follows, the filled shop cells and
// their buy buttons, the discount badges, the clock of the shop's free video and the big-offer
// gift values.
class ShopManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kPriceStep = 1.07;
    // After 10,500 steps of 1.07 every price of a vehicle that costs anything is beyond a
    // double; a larger count is held there.
    static constexpr int kMostPricedPurchases = 10500;

    static inline ShopManager* ins = nullptr;

    std::vector<engine::Ref<ShopItemController>> shopItemControllers;
    bool adsAvaiable = true;
    int adsAvaiableTime = 300;
    int giftCarId = -1;
    int giftCount = -1;

    // initialCost, then beingBought times x 1.07 rounded half to even, then less the owned
    // vehicle-discount percentage (not rounded again).
    static double CalculateCarPrice(double initialCost, int beingBought);
    static double RoundHalfToEven(double value);
    // One purchase step: x 1.07, rounded half to even.
    static double NextPrice(double price);
    // The owned vehicle-discount percentage, 0 when none.
    static int DiscountPercentage();

    void UpdateCarBuyablePossibility();
    void UpdateCar() { UpdateCarBuyablePossibility(); }
    void UpdateCarPrices();
    void UpdateDiscountBrooch();
    void AddToBuyableButtons(ShopItemController* item);
    ShopItemController* GetShopItemByCarIndex(int carIndex) const;
    void ClearShopItemList() { shopItemControllers.clear(); }

    bool ShowAdsTimer();
    void SetLastShowAdTime();
    void ActiveShowAds() { adsAvaiable = true; }
    void DeactiveShowAds() { adsAvaiable = false; }
    bool GetShowAdsState() const { return adsAvaiable; }
    // The free video may be offered: its clock allows and the device is online.
    bool VideoAvailable();

    void SetBigOfferCar(int carId, int count);
    int GetGiftCarId() const { return giftCarId; }
    int GetGiftCarCount() const { return giftCount; }

    std::string StateName() const override { return "ShopManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
