/*
 * Fills a shop cell and carries out its purchases. SetThisItem stores the level, prices and state
 * and picks the matching look; a tap on the buy button then enters BuyCar, which branches on that
 * state to coins, diamonds or a video. All three paid routes end in Deliver, which puts the car in
 * the lot or in a box. isAdsButton tells a video cell that currently offers the video from one
 * that has fallen back to coins. Prices come from ShopManager, and the other buy buttons are
 * refreshed after a purchase because the balance has changed.
 */
#include "session/ShopItemController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/ui/RectTransform.h"
#include "foundations/CommonFunctions.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/ShopManager.h"
#include "session/currentCarButtonController.h"
#include "store/BigSaleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"
#include "ui/SoundManager.h"

namespace {

// Returns the new component rather than its object; Build reaches the object through gameObject()
// when it needs to nest further children under it.
template <class T>
T* AddChild(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent);
    child->AddComponent<engine::RectTransform>();
    return child->AddComponent<T>();
}

void RefreshQuickBuy() {
    if (currentCarButtonController::ins) currentCarButtonController::ins->UpdateCarCostAfterBuying();
}

// Rechecks which coin buttons can be afforded; it does not recompute any price.
void RefreshShop() {
    if (ShopManager::ins) ShopManager::ins->UpdateCarBuyablePossibility();
}

void PlayBuySound() {
    if (SoundManager::ins && SoundManager::ins->GetSoundState()) SoundManager::ins->PlayBuySound();
}

}  // namespace

// Icon, Price and LockedCar hang under the buy button, and Level under LockedCar, so hiding
// LockedCar hides its number as well.
void ShopItemController::Build(engine::GameObject& cell) {
    auto* controller = cell.AddComponent<ShopItemController>();
    controller->image = AddChild<engine::Image>(cell, "Picture");
    controller->carName = AddChild<engine::Text>(cell, "Name");
    controller->earningPerSecond = AddChild<engine::Text>(cell, "Income");
    engine::Image* buttonBack = AddChild<engine::Image>(cell, "BuyButton");
    controller->BuyButton = buttonBack->gameObject().AddComponent<engine::Button>();
    // A tap passes false and so goes through payment; free upgrades call BuyCar(true) from code.
    controller->BuyButton->onClick.AddListener([controller] { controller->BuyCar(false); });
    controller->buttonImage = AddChild<engine::Image>(buttonBack->gameObject(), "Icon");
    controller->latestCost = AddChild<engine::Text>(buttonBack->gameObject(), "Price");
    controller->buttonLockedCar = AddChild<engine::Image>(buttonBack->gameObject(), "LockedCar");
    controller->lockedCarIndex = AddChild<engine::Text>(controller->buttonLockedCar->gameObject(), "Level");
    engine::Image* brooch = AddChild<engine::Image>(cell, "DiscountBrooch");
    controller->DiscountBrooch = &brooch->gameObject();
    controller->DiscountBroochText = AddChild<engine::Text>(brooch->gameObject(), "Percent");
    // The badge stays hidden until SetAndShowDiscountBrooch turns it on.
    brooch->gameObject().SetActive(false);
    controller->carShadowSprite = &AddChild<engine::Image>(cell, "Shadow")->gameObject();
}

// A lap lasts 60 / movementSpeed seconds and earns coinEarning once. With 100 coins and a speed of
// 12, a lap takes 5 seconds and the income is 20 per second. Fractions are dropped: 10 coins at a
// speed of 9 make 1.5, shown as 1.
std::string ShopItemController::IncomeText(double coinEarning, float movementSpeed) {
    const float lapSeconds = 60.0f / movementSpeed;
    return CommonFunctions::GetShowableCoinWithUnit(std::floor(coinEarning / lapSeconds)) + "/sec";
}

void ShopItemController::SetButtonEnabled(bool enabled) {
    if (BuyButton) BuyButton->SetInteractable(enabled);
}

void ShopItemController::SetButtonColor(engine::Color color) {
    if (!BuyButton) return;
    if (engine::Graphic* graphic = BuyButton->targetGraphic()) graphic->color = color;
}

void ShopItemController::SetPriceText(const std::string& text) {
    if (!latestCost) return;
    latestCost->text = text;
    latestCost->gameObject().SetActive(true);
}

// Touches just the shadow object, which is hidden during the main race and shown otherwise.
void ShopItemController::ShowIncome() {
    if (carShadowSprite) carShadowSprite->SetActive(!GameManager::IsMainRace());
}

// The base look that the diamond and video cases start from and then partly override. It also
// undoes ShowLocked: the tint returns to white, the price reappears and the locked picture goes.
// The button is enabled without looking at the balance, so affordability has to be checked
// elsewhere, by UpdateCarBuyablePossibility and again in BuyCar.
void ShopItemController::ShowCoinLook() {
    ShowIncome();
    if (buttonImage) buttonImage->SetSprite(coinSprite);
    SetPriceText(CommonFunctions::GetShowableCoinWithUnit(latestCostDouble));
    if (buttonLockedCar) buttonLockedCar->gameObject().SetActive(false);
    if (image) image->color = engine::Color::White();
    SetButtonColor(kGreen);
    SetButtonEnabled(true);
}

// Both locked looks hide the price and disable the button. An unknown car is also darkened to a
// silhouette without a shadow, and its unlocking level reads "?".
void ShopItemController::ShowLocked(bool unknown) {
    if (unknown) {
        if (image) image->color = engine::Color::Black().WithAlpha(kUnknownAlpha);
        if (carShadowSprite) carShadowSprite->SetActive(false);
    } else {
        if (image) image->color = engine::Color::White();
        ShowIncome();
    }
    if (buttonImage) buttonImage->SetSprite(lockedSprite);
    if (latestCost) latestCost->gameObject().SetActive(false);
    // The car to reach is four levels ahead, capped so that the lookup below stays inside the
    // table: with a length of 50, cell 10 names 14, while cell 48 names 50 rather than 52.
    const int unlockingLevel = std::min(carIndex + kLockedLevelsAhead, CarRepository::GetCarsLength());
    if (buttonLockedCar) {
        buttonLockedCar->gameObject().SetActive(true);
        buttonLockedCar->SetSprite(CarRepository::GetCarByIndex(unlockingLevel).isometricView);
    }
    if (lockedCarIndex) lockedCarIndex->text = unknown ? "?" : std::to_string(unlockingLevel);
    SetButtonColor(engine::Color::White());
    SetButtonEnabled(false);
}

void ShopItemController::SetThisItem(int carIndex_, const std::string& name, const std::string& img,
                                     const std::string& earning, double latestCost_, int diamondCost,
                                     ENUM_itemState enumItemState) {
    // The fields are stored before the switch because the looks read them: ShowCoinLook prints
    // latestCostDouble and the diamond case prints carDiamondCast.
    carIndex = carIndex_;
    latestCostDouble = latestCost_;
    carDiamondCast = diamondCost;
    _enumItemState = enumItemState;
    // Reset here so that a cell that last offered a free video does not keep that effect colour;
    // the video case sets it again.
    priceEffectColor = kPriceEffect;
    if (image) image->SetSprite(img);
    if (carName) carName->text = std::to_string(carIndex) + "." + name;
    if (earningPerSecond) earningPerSecond->text = earning;
    switch (enumItemState) {
        case ENUM_itemState::interactable:
            ShowCoinLook();
            break;
        case ENUM_itemState::notInteractable:
            break;
        case ENUM_itemState::byWatchingAd:
            // VideoAvailable also refreshes the manager's adsAvaiable flag, which
            // UpdateCarBuyablePossibility reads later.
            if (ShopManager::ins && ShopManager::ins->VideoAvailable()) {
                ShowCoinLook();
                if (buttonImage) buttonImage->SetSprite(watchAdSprite);
                SetPriceText("FREE!");
                priceEffectColor = kFreeEffect;
                SetButtonColor(kViolet);
                isAdsButton = true;
                if (InGameNotification::ins) InGameNotification::ins->ShowShopFreeTag();
            } else {
                ShowCoinLook();
                // The state stays byWatchingAd even though the cell now sells for coins; this flag
                // is what sends BuyCar down the coin route.
                isAdsButton = false;
                if (InGameNotification::ins) InGameNotification::ins->HideShopFreeTags();
            }
            break;
        case ENUM_itemState::byDiamond:
            ShowCoinLook();
            if (buttonImage) buttonImage->SetSprite(diamondSprite);
            SetPriceText(CommonFunctions::GetShowableCoinWithUnit(carDiamondCast));
            SetButtonColor(kCyan);
            break;
        case ENUM_itemState::lockedByInfo:
            ShowLocked(false);
            break;
        case ENUM_itemState::lockedUnknown:
            ShowLocked(true);
            break;
    }
}

// Rereads the bought count from the repository, so a purchase must be recorded there before this
// runs. While the cell offers a video the new price is stored but not printed, which keeps "FREE!"
// on the button.
void ShopItemController::UpdateCarCostAfterBuying() {
    const STRUCT_car row = CarRepository::GetCarByIndex(carIndex);
    latestCostDouble = ShopManager::CalculateCarPrice(row.initialCost, row.beingBoughtQuantity);
    if (latestCost && !isAdsButton)
        latestCost->text = CommonFunctions::GetShowableCoinWithUnit(latestCostDouble);
}

void ShopItemController::SetAndShowDiscountBrooch(int disocuntValue) {
    if (DiscountBrooch) DiscountBrooch->SetActive(true);
    if (DiscountBroochText) DiscountBroochText->text = std::to_string(disocuntValue) + "%";
}

void ShopItemController::HideDiscountBrooch() {
    if (DiscountBrooch) DiscountBrooch->SetActive(false);
}

// Puts a video cell back on coin sale without changing _enumItemState. Unlike ShowCoinLook, it
// enables the button only if the balance covers the price.
void ShopItemController::ChangeAdsToIntractiable() {
    if (buttonImage) buttonImage->SetSprite(coinSprite);
    SetButtonColor(kGreen);
    priceEffectColor = kPriceEffect;
    SetPriceText(CommonFunctions::GetShowableCoinWithUnit(latestCostDouble));
    SetButtonEnabled(latestCostDouble <= CoinManager::quantity);
    isAdsButton = false;
}

// ---- buying ----

void ShopItemController::Deliver() {
    ParkingLotManager* lot = ParkingLotManager::ins;
    // A full lot, or none at all, sends the car into a shop box that carries its level, so the
    // purchase is not lost.
    if (!lot || lot->IsParkingFull()) {
        if (BoxManager::ins)
            BoxManager::ins->MakingBonusBox(1, static_cast<int>(ENUM_boxMode::_shopBox), carIndex);
    } else {
        lot->GenerateRandomCar(carIndex);
    }
    // The counter is updated whether the car was parked or boxed.
    if (CarCounter::ins)
        CarCounter::ins->SetCountCarByIndex(carIndex, static_cast<int>(GameManager::enumRaceType));
}

// The order matters. The coins are taken at the price shown, then the purchase is recorded, and
// only then is the price recalculated from the new count; recalculating first would charge the
// buyer the next price. RefreshShop is left to the caller.
void ShopItemController::CoinPurchase() {
    CoinManager::Reduce(latestCostDouble);
    CarRepository::AddToBeingBought(carIndex);
    PlayBuySound();
    UpdateCarCostAfterBuying();
    Deliver();
    RefreshQuickBuy();
}

// Does not record the purchase with AddToBeingBought, so buying with diamonds does not push up the
// car's coin price. With too small a balance it returns before anything is delivered.
void ShopItemController::BuyWithDiamonds() {
    if (DiamondManager::quantity < carDiamondCast) {
        DiamondManager::Reduce(carDiamondCast);
        return;
    }
    DiamondManager::Reduce(carDiamondCast);
    PlayBuySound();
    Deliver();
    RefreshQuickBuy();
    RefreshShop();
}

void ShopItemController::BuyWithVideo() {
    // Both request events are logged before the ad service is looked up, so they count taps rather
    // than videos shown.
    FirebaseAnalytics::LogEvent("req_ad_shop");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    // The callback runs after this method has returned, possibly when the cell is gone, so it
    // holds a Ref and tests it before giving the reward.
    engine::Ref<ShopItemController> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool rewarded) {
        FirebaseAnalytics::LogEvent(FirebaseParameterNames::BuyingCarByAds, FirebaseLogs::AdsCallback,
                                    rewarded ? "True" : "False");
        if (rewarded && self) self->GiveReward();
    });
}

void ShopItemController::BuyCar(bool isFreeUpgrade) {
    if (isFreeUpgrade) {
        // A free upgrade goes straight to the lot and returns before price or state is considered.
        if (ParkingLotManager::ins) ParkingLotManager::ins->GenerateRandomCar(carIndex);
        if (CarCounter::ins)
            CarCounter::ins->SetCountCarByIndex(carIndex, static_cast<int>(GameManager::enumRaceType));
        RefreshShop();
        return;
    }
    try {
        // Checked again at the tap because ShowCoinLook enables the button whatever the balance.
        // The diamond route ignores it and compares diamonds instead.
        const bool affordable = latestCostDouble <= CoinManager::quantity;
        switch (_enumItemState) {
            case ENUM_itemState::byDiamond:
                BuyWithDiamonds();
                break;
            case ENUM_itemState::byWatchingAd:
                if (isAdsButton) {
                    BuyWithVideo();
                } else if (affordable) {
                    CoinPurchase();
                    RefreshShop();
                }
                break;
            case ENUM_itemState::interactable:
                if (!affordable) break;
                // In the main race a big sale can take the place of this purchase: the tap opens
                // the offer window for the car, and no coins are taken here.
                if (GameManager::IsMainRace() && BigSaleManager::ins &&
                    BigSaleManager::ins->ShouldShowBigSale(carIndex)) {
                    BigSaleManager::ins->UpdateLastShowTime();
                    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenBigSaleWindow();
                    BigSaleManager::ins->SetBigSaleWindow(carIndex, true);
                } else {
                    CoinPurchase();
                    RefreshShop();
                }
                break;
            default:
                break;
        }
    } catch (const std::exception&) {
    }
}

// Runs once a video has been watched to the end. Clearing adsAvaiable makes
// UpdateCarBuyablePossibility treat the cell as coin-sold, and SetLastShowAdTime restarts the wait
// for the next video. The purchase is not recorded, so the coin price stays where it was.
void ShopItemController::GiveReward() {
    Deliver();
    if (ShopManager::ins) ShopManager::ins->adsAvaiable = false;
    ChangeAdsToIntractiable();
    if (ShopManager::ins) ShopManager::ins->SetLastShowAdTime();
    if (InGameNotification::ins) InGameNotification::ins->HideShopFreeTag();
}
