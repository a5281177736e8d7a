#include "session/FreeUpgradeHudManager.h"

#include <cmath>
#include <string>

#include "backend/ServerApi.h"
#include "engine/core/Statics.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] {
    FreeUpgradeHudManager::callBack = nullptr;
    FreeUpgradeHudManager::rewarded = false;
    FreeUpgradeHudManager::isUpgrade = false;
});

std::string NameOf(int level) {
    return "Lvl" + std::to_string(level) + ": " + CarRepository::GetCarByIndex(level).name;
}

void Tell(bool upgrade) {
    if (FreeUpgradeHudManager::callBack) FreeUpgradeHudManager::callBack(upgrade);
}
}  // namespace

void FreeUpgradeHudManager::SetFreeUpgradeWindow(int carLevel, int addedCar,
                                                 std::function<void(bool)> callback) {
    const int newLevel = carLevel + addedCar;
    const STRUCT_car current = CarRepository::GetCarByIndex(carLevel);
    const STRUCT_car offered = CarRepository::GetCarByIndex(newLevel);
    if (currentCar) currentCar->SetSprite(current.isometricView);
    if (newCar) newCar->SetSprite(offered.isometricView);
    if (currentCarName) currentCarName->text = NameOf(carLevel);
    if (newCarName) newCarName->text = NameOf(newLevel);
    const float topSpeed = CarRepository::GetCarByIndex(CarRepository::carsLength).movementSpeed;
    if (speedSlider && topSpeed > 0)
        speedSlider->SetValue(static_cast<float>(std::nearbyint(offered.movementSpeed)) / topSpeed);
    if (EarningsSlider) EarningsSlider->SetValue(static_cast<float>(newLevel));
    callBack = std::move(callback);
}

void FreeUpgradeHudManager::PurchaseByDiamond() {
    if (DiamondManager::quantity >= kDiamondPrice) {
        Tell(true);
        isUpgrade = true;
        if (animator) animator->SetTrigger("Changed");
    }
    DiamondManager::Reduce(kDiamondPrice);
}

void FreeUpgradeHudManager::PurchaseByAd() {
    if (!ServerApi::CheckInternetConnection()) return;
    FirebaseAnalytics::LogEvent("req_ad_freeupgradeHUD");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    engine::Ref<FreeUpgradeHudManager> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool result) {
        FirebaseAnalytics::LogEvent("Free_upgrade_by_Ads", "Ads_Callback", result ? "True" : "False");
        if (!result) return;
        rewarded = true;
        // The ad answered in this session: upgrade now rather than wait for a resume.
        if (self) self->AdsReward();
    });
}

void FreeUpgradeHudManager::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::Ref<FreeUpgradeHudManager> self(this);
    Invoke("AdsReward", kResumeRewardDelaySeconds, [self] {
        if (self) self->AdsReward();
    });
}

void FreeUpgradeHudManager::AdsReward() {
    if (!rewarded) return;
    rewarded = false;
    GiveReward();
}

void FreeUpgradeHudManager::GiveReward() {
    Tell(true);
    isUpgrade = true;
    if (animator) animator->SetTrigger("Changed");
}

void FreeUpgradeHudManager::NotPurchase() {
    if (isUpgrade || isCurrentCar) {
        isUpgrade = false;
        isCurrentCar = false;
        if (HudEvenetHandler::ins) {
            HudEvenetHandler::ins->CloseFreeUpgradeWindow();
            HudEvenetHandler::ins->CloseShop(false);
        }
        return;
    }
    if (animator) animator->SetTrigger("NotPurchase");
    isCurrentCar = true;
    Tell(false);
}
