#include "services/AppLovinAds.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { AppLovinAds::ins = nullptr; });
}  // namespace

void AppLovinAds::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void AppLovinAds::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void AppLovinAds::CheckAndShowInterstitialAd(InterstitialAdSource /*source*/) {
    if (isFromCloseAllWindows || isFromTutorial) {
        isFromTutorial = false;
        isFulfilled_ = false;
        return;
    }
    isFulfilled_ = false;
}

void AppLovinAds::ShowRewardBasedAd(std::function<void(bool)> callback) {
    if (callback) callback(rewardedAnswer);
}

engine::Routine AppLovinAds::RequestMainPageBanner() {
    co_return;
}
