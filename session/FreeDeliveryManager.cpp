#include "session/FreeDeliveryManager.h"

#include <nlohmann/json.hpp>

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/CoinManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { FreeDeliveryManager::ins = nullptr; });
}  // namespace

void FreeDeliveryManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void FreeDeliveryManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void FreeDeliveryManager::OnApplicationPause(bool paused) {
    if (!paused) AdsReward();
}

void FreeDeliveryManager::AddToCoin(double coin) {
    deliveryCoin += coin;
}

engine::Routine FreeDeliveryManager::InitializeFreeDeliveryBox(int delay) {
    co_await engine::WaitForSeconds(delay);
    getCoin = deliveryCoin;
    deliveryCoin = 0;
    StartCoroutine(InitializeFreeDeliveryBox(kCycleSeconds));
}

void FreeDeliveryManager::GetDeliveryCoinByAds() {
    if (!ServerApi::CheckInternetConnection()) return;
    FirebaseAnalytics::LogEvent("req_ad_coin");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    engine::Ref<FreeDeliveryManager> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool result) {
        FirebaseAnalytics::LogEvent("Free_Delivery_by_Ads", "Ads_Callback", result ? "True" : "False");
        if (!result || !self) return;
        self->rewarded = true;
        // The ad answered in this session: pay now rather than wait for a resume that may never come.
        self->AdsReward();
    });
}

void FreeDeliveryManager::AdsReward() {
    if (!rewarded) return;
    rewarded = false;
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetSpeedBoosterRewardCongratuatonEvent(ENUM_boosterReward::freeDelivery,
                                                                          getCoin);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseFreeDeliveryWindow();
}

void FreeDeliveryManager::GetFreeDelivery() {
    CoinManager::Add(getCoin);
    getCoin = 0;
}

nlohmann::json FreeDeliveryManager::DumpState() const {
    return {{"deliveryCoin", deliveryCoin}, {"getCoin", getCoin}, {"rewarded", rewarded}};
}
