#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playfield/ENUM_itemState.h"

// One cell of the vehicle list: a vehicle level with its picture, name, income, price and buy
// button, sold for coins, diamonds or a video by its state.
class ShopItemController : public engine::Component {
  public:
    static constexpr engine::Color kGreen{65 / 255.f, 201 / 255.f, 77 / 255.f, 1};
    static constexpr engine::Color kViolet{216 / 255.f, 123 / 255.f, 1, 1};
    static constexpr engine::Color kCyan{36 / 255.f, 221 / 255.f, 229 / 255.f, 1};
    static constexpr engine::Color kPriceEffect{13 / 255.f, 102 / 255.f, 32 / 255.f, 1};
    static constexpr engine::Color kFreeEffect{0, 0, 0, 103 / 255.f};
    static constexpr float kUnknownAlpha = 140 / 255.f;
    static constexpr int kLockedLevelsAhead = 4;

    int carIndex = 0;
    double latestCostDouble = 0;
    int carDiamondCast = 0;
    ENUM_itemState _enumItemState = ENUM_itemState::lockedUnknown;
    bool isAdsButton = false;

    engine::Ref<engine::Text> carName, latestCost, lockedCarIndex, earningPerSecond, DiscountBroochText;
    engine::Ref<engine::Image> image, buttonImage, buttonLockedCar;
    engine::Ref<engine::Button> BuyButton;
    engine::Ref<engine::GameObject> DiscountBrooch, carShadowSprite;
    std::string coinSprite = "coin", diamondSprite = "diamond", lockedSprite = "locked",
                watchAdSprite = "watchAd";
    // The shadow and outline colour of the price text.
    engine::Color priceEffectColor = kPriceEffect;

    // The cell's own view, as the scene builder lays it out.
    static void Build(engine::GameObject& cell);
    // "<level>.<name>" and the look of the state; `img` names the vehicle picture.
    void SetThisItem(int carIndex, const std::string& name, const std::string& img,
                     const std::string& earning, double latestCost, int diamondCost,
                     ENUM_itemState enumItemState);
    void UpdateCarCostAfterBuying();
    // The cell's buy button; isFreeUpgrade skips payment.
    void BuyCar(bool isFreeUpgrade);
    void GiveReward();
    void ChangeAdsToIntractiable();
    void SetAndShowDiscountBrooch(int disocuntValue);
    void HideDiscountBrooch();
    void SetButtonEnabled(bool enabled);

    // Whole coins per second of a vehicle, "<amount>/sec".
    static std::string IncomeText(double coinEarning, float movementSpeed);

  private:
    void ShowCoinLook();
    void ShowIncome();
    void ShowLocked(bool unknown);
    void SetButtonColor(engine::Color color);
    void SetPriceText(const std::string& text);
    void BuyWithDiamonds();
    void BuyWithVideo();
    void CoinPurchase();
    void Deliver();
};
