#include "store/PowerUpShopManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/ENUM_luckyBonus.h"
#include "session/EarningBoosterManager.h"
#include "ui/CongratulatonManeger.h"

namespace PowerShop {
namespace {
engine::StaticReset reset([] { PowerUpShopManager::instance = nullptr; });

constexpr int kDaySeconds = 86400;

void ShowEarningView() {
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetCongratulatonEvent(ENUM_luckyBonus::_earning5x);
}
}  // namespace

void PowerUpShopManager::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void PowerUpShopManager::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

bool PowerUpShopManager::GiveEarningRewardOnPurchesCompeleted(const std::string& sku) {
    LogManager::Log("PowerUpShopItem: Starting GiveEarningRewardOnPurchesCompeleted with SKU: " + sku);
    EarningBoosterManager* booster = EarningBoosterManager::ins;
    bool paid = booster != nullptr;
    const auto timed = [&](int days, const char* log) {
        LogManager::Log(log);
        if (!booster) return;
        booster->AddToRemainingTimeAndPlayTimer(days * kDaySeconds);
        ShowEarningView();
    };
    if (sku == "extra_earning_30") {
        timed(30, "PowerUpShopItem: Processing extra_earning_30 - Adding 1 month boost");
    } else if (sku == "extra_earning_90") {
        timed(90, "PowerUpShopItem: Processing extra_earning_90 - Adding 3 months boost");
    } else if (sku == "extra_earning_180") {
        timed(180, "PowerUpShopItem: Processing extra_earning_180 - Adding 6 months boost");
    } else if (sku == "extra_earning_lifetime") {
        LogManager::Log("PowerUpShopItem: Processing extra_earning_lifetime - Activating permanent boost");
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), 1);
        if (booster) {
            booster->ActivatePermanentBooster();
            ShowEarningView();
        }
    } else {
        LogManager::Error("PowerUpShopItem: Unknown ExteraEarning SKU: " + sku);
        paid = false;
    }
    if (booster) booster->SaveRemainingTime();
    LogManager::Log("PowerUpShopItem: Completed GiveEarningRewardOnPurchesCompeleted");
    return paid;
}

}  // namespace PowerShop
