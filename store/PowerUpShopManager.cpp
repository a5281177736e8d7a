/*
 * Loads the shop table, builds one section per record and pays out earning products. Start must
 * load before it builds, since InitializeShops walks the records LoadShopData stored. While
 * building, the sections call back into AddItemToDictionary, which fills the map behind
 * GetItemNameById. Payment is independent of the page: it goes by product id and acts on the
 * booster manager.
 */
#include "store/PowerUpShopManager.h"

#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/ENUM_luckyBonus.h"
#include "session/EarningBoosterManager.h"
#include "store/PowerUpShop.h"
#include "ui/CongratulatonManeger.h"

namespace PowerShop {
namespace {
engine::StaticReset reset([] { PowerUpShopManager::instance = nullptr; });

// 24 * 60 * 60. The longest timed product, 180 days, comes to 15552000 seconds, which fits an int.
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

void PowerUpShopManager::Start() {
    LoadShopData();
    InitializeShops();
}

// On either failure shopDataList keeps what it held, so at start the page simply gets no sections.
void PowerUpShopManager::LoadShopData() {
    const std::optional<std::string> text = engine::Resources::LoadText(kTableResource);
    if (!text) {
        LogManager::Error("REPO_powerup_shop not found in Resources/Jsons/REPO_powerup_shop");
        return;
    }
    ShopDataListWrapper table;
    if (!table.Fill(*text)) {
        LogManager::Error("REPO_powerup_shop is not a list of shops");
        return;
    }
    shopDataList = std::move(table.shops);
}

void PowerUpShopManager::InitializeShops() {
    if (!shopPrefab) return;
    for (const ShopData& data : shopDataList) {
        engine::GameObject* section = engine::GameObject::Instantiate(shopPrefab, shopsParentTransform.get());
        if (auto* shop = section->GetComponent<PowerUpShop>()) shop->Initialize(data);
        // Set after parenting, so the section has unit local scale under its parent whatever the
        // prefab carried.
        section->transform().SetLocalScale({1, 1, 1});
    }
}

void PowerUpShopManager::AddItemToDictionary(const std::string& itemId, const std::string& itemName) {
    // emplace leaves an existing entry alone, so a repeated item id does not replace the product
    // id stored earlier.
    powerupItemsSKUs.emplace(itemId, itemName);
}

std::string PowerUpShopManager::GetItemNameById(const std::string& itemId) const {
    const auto it = powerupItemsSKUs.find(itemId);
    return it == powerupItemsSKUs.end() ? "-1" : it->second;
}

bool PowerUpShopManager::GiveEarningRewardOnPurchesCompeleted(const std::string& sku) {
    LogManager::Log("PowerUpShopItem: Starting GiveEarningRewardOnPurchesCompeleted with SKU: " + sku);
    EarningBoosterManager* booster = EarningBoosterManager::ins;
    // Without a booster manager nothing can be credited, so even a known product returns false.
    bool paid = booster != nullptr;
    // Shared by the timed products: 30 days adds 30 * 86400 = 2592000 seconds to the remaining
    // time, then shows the congratulation.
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
        // The purchase flag is stored before the booster is looked at, so it is set even when no
        // booster exists and the result is false.
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), 1);
        if (booster) {
            booster->ActivatePermanentBooster();
            ShowEarningView();
        }
    } else {
        LogManager::Error("PowerUpShopItem: Unknown ExteraEarning SKU: " + sku);
        paid = false;
    }
    // Saving comes after the branches so that it includes the time just added; it also runs for an
    // unknown product.
    if (booster) booster->SaveRemainingTime();
    LogManager::Log("PowerUpShopItem: Completed GiveEarningRewardOnPurchesCompeleted");
    return paid;
}

}  // namespace PowerShop
