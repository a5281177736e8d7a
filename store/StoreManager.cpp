/*
 * Each purchase call passes two gates here before it reaches the purchase manager: the selected
 * store must be Google Play and the manager must exist. If either fails, no purchase is started.
 * Awake settles the shared instance and the store first, so that Start can build that store's
 * object and then initialize purchasing.
 */
#include "store/StoreManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "services/AppLovinAds.h"
#include "store/IAPManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { StoreManager::ins = nullptr; });

IAPManager* Purchases() {
    return IAPManager::Instance;
}
}  // namespace

void StoreManager::Awake() {
    // When the claim fails, this object neither sets its store nor is marked to outlive the scene.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    store = ENUM_Store::GooglePlay;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void StoreManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void StoreManager::Start() {
    const auto make = [this](const std::function<void(engine::GameObject&)>& build, const char* name) {
        // Calling an empty std::function throws, so a store without a builder is skipped and gets
        // no child object.
        if (build) build(*engine::GameObject::Create(name, &gameObject()));
    };
    if (store == ENUM_Store::CafeBazaar) make(cafeBazaarObject, "CafeBazaar");
    if (store == ENUM_Store::GooglePlay) make(googlePlayObject, "GooglePlay");
    InitializeIap();
}

void StoreManager::BuyItem(const std::string& sku) {
    if (Sells() && Purchases()) Purchases()->PurchaseItem(sku);
}

void StoreManager::GetLimitedOffer() {
    if (!Sells()) return;
    // The page closes even when there is no purchase manager to take the order.
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLimitedOfferPage();
    if (Purchases()) Purchases()->BuyLimitedOffer();
}

void StoreManager::GetMemberShip() {
    if (Sells() && Purchases()) Purchases()->BuyMemberShip();
}

void StoreManager::Get30Diamond() {
    if (Sells() && Purchases()) Purchases()->Buy30Diamond();
}

void StoreManager::Get180Diamond() {
    if (Sells() && Purchases()) Purchases()->Buy180Diamond();
}

void StoreManager::Get420Diamond() {
    if (Sells() && Purchases()) Purchases()->Buy420Diamond();
}

void StoreManager::Get960Diamond() {
    if (Sells() && Purchases()) Purchases()->Buy960Diamond();
}

void StoreManager::Get2550Diamond() {
    if (Sells() && Purchases()) Purchases()->Buy2550Diamond();
}

void StoreManager::Get5700Diamond() {
    if (Sells() && Purchases()) Purchases()->Buy5700Diamond();
}

void StoreManager::GetSpecialOffer() {
    if (!Sells()) return;
    if (Purchases()) Purchases()->SpecialOffer();
    // The flag and the closing of the shop do not depend on the purchase manager either; they
    // follow the purchase call.
    if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseDiamondShop(false);
}

void StoreManager::InitializeIap() {
    if (Sells() && Purchases()) Purchases()->InitializeIAP();
}
