/*
 * Fills the sale window and settles how it ends. SetBigSaleWindow must run first, because it
 * stores the level and the origin that the later steps read. Paying with diamonds or finishing an
 * ad leads to Grant, which hands out the box and counts the sale; NotPurchase sends the player
 * back to the purchase that the sale interrupted.
 */
#include "store/BigSaleGuiController.h"

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/DiamondManager.h"
#include "session/ShopItemController.h"
#include "session/ShopManager.h"
#include "session/currentCarButtonController.h"
#include "store/BigSaleManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { BigSaleGuiController::ins = nullptr; });
}  // namespace

void BigSaleGuiController::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
}

void BigSaleGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// The count includes the paid vehicle: a count of 4 gives "x4" on the brooch and "Buy 1 get 3
// free" in the message.
void BigSaleGuiController::SetBigSaleWindow(int carIndex, bool isInShop) {
    const STRUCT_car car = CarRepository::GetCarByIndex(carIndex);
    const int count = BigSaleManager::ins ? BigSaleManager::ins->GetCarCount() : 0;
    if (carImage) carImage->SetSprite(car.isometricView);
    if (carName) carName->text = car.name;
    if (broochText) broochText->text = "x" + std::to_string(count);
    if (message)
        message->text = "Buy <color=#24DCFE> 1 </color> get <color=#24DCFE> " + std::to_string(count - 1) +
                        " </color> free!";
    CarIndex = carIndex;
    IsInShop = isInShop;
}

// Shared by both ways of paying. It takes no payment itself, so a caller must have settled that
// the player may have the box.
void BigSaleGuiController::Grant() {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (IsInShop && hub) hub->CloseShop(false);
    BigSaleManager* sale = BigSaleManager::ins;
    if (BoxManager::ins && sale)
        BoxManager::ins->MakingBonusBox(sale->GetCarCount(), static_cast<int>(ENUM_boxMode::_shopBox),
                                        CarIndex);
    if (sale) sale->IncreaseEarnedTime();
    if (hub) hub->CloseBigSaleWindow();
}

void BigSaleGuiController::PurchaseByDiamond() {
    // The balance is compared before Reduce runs: with exactly 3 diamonds the sale is granted and
    // then charged, while a check made afterwards would see too few.
    if (DiamondManager::quantity >= kDiamondPrice) Grant();
    // Too few diamonds: nothing is taken and the diamond shop opens.
    DiamondManager::Reduce(kDiamondPrice);
}

void BigSaleGuiController::PurchaseByAd() {
    // Both requests are logged ahead of the connection check, so presses that lead to no ad are
    // counted as well.
    FirebaseAnalytics::LogEvent("req_ad_bigSale");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!ServerApi::CheckInternetConnection() || !AppLovinAds::ins) return;
    // The window may be gone by the time the ad ends. The Ref then tests false: the result is
    // still logged, but nothing is granted.
    const engine::Ref<BigSaleGuiController> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool rewarded) {
        FirebaseAnalytics::LogEvent(FirebaseParameterNames::BigSaleByAds, FirebaseLogs::AdsCallback,
                                    rewarded ? "True" : "False");
        if (rewarded && self) self->Grant();
    });
}

void BigSaleGuiController::NotPurchase() {
    // The ordinary purchase decides again and, the interval having just started, buys with coins.
    if (IsInShop) {
        if (ShopManager::ins)
            if (ShopItemController* item = ShopManager::ins->GetShopItemByCarIndex(CarIndex))
                item->BuyCar(false);
    } else if (currentCarButtonController::ins) {
        // The slot of the first press is not remembered; -1 picks a random free slot and brings
        // the tutorial and level gates back into play.
        currentCarButtonController::ins->BuyCar(-1);
    }
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseBigSaleWindow();
}
