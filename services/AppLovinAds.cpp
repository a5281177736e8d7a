#include "services/AppLovinAds.h"

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/LogManager.h"
#include "platform/Ads.h"
#include "progression/AchievementManager.h"
#include "services/AdsCounter.h"
#include "services/FirebaseAnalytics.h"
#include "ui/GameHudController.h"

namespace {
engine::StaticReset reset([] { AppLovinAds::ins = nullptr; });

void ShowMessage(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}
}  // namespace

void AppLovinAds::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void AppLovinAds::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void AppLovinAds::Update() {
    platform::Ads::Current().Update(engine::Time::realtimeSinceStartup);
}

void AppLovinAds::NoVideo() {
    ShowMessage("No Video, Please Try Later");
    FirebaseAnalytics::LogEvent("Dont_Show_Video_Ad");
}

void AppLovinAds::ShowRewardBasedAd(std::function<void(bool)> callBack) {
    if (!ServerApi::CheckInternetConnection()) {
        LogManager::Error("Rewarded video asked for while offline");
        ShowMessage("Please Check your Internet connection!");
        if (callBack) callBack(false);
        return;
    }
    const double now = engine::Time::realtimeSinceStartup;
    if (now < coolDownEnds_) {
        NoVideo();
        return;
    }
    coolDownEnds_ = now + kCoolDownSeconds;
    platform::Ads& ads = platform::Ads::Current();
    if (!ads.IsRewardedReady()) {
        NoVideo();
        return;
    }
    FirebaseAnalytics::LogEvent("RewardedAD_Show_01");
    engine::Ref<AppLovinAds> self(this);
    ads.ShowRewarded("rewarded", [self, callBack](bool rewarded) {
        if (rewarded && self) self->StartCoroutine(self->GiveRewardLater(callBack));
    });
    // A displayed video counts for the daily ad quest, and its revenue report for the ladder.
    if (AdsCounter::ins) AdsCounter::ins->SetWatchedAds();
    AchievementManager::AddToTotalVideoAdsWatchedAndCheckAchievement();
}

engine::Routine AppLovinAds::GiveRewardLater(std::function<void(bool)> callBack) {
    co_await engine::WaitForSecondsRealtime(kRewardDelaySeconds);
    if (callBack) callBack(true);
}

void AppLovinAds::CheckAndShowInterstitialAd(InterstitialAdSource source) {
    const bool armed = isFulfilled_;
    isFulfilled_ = false;
    if (isFromCloseAllWindows || isFromTutorial) {
        isFromTutorial = false;
        return;
    }
    if (!armed) return;
    platform::Ads::Current().ShowInterstitial("interstitial_" + std::to_string(static_cast<int>(source)));
    AchievementManager::AddToTotalVideoAdsWatchedAndCheckAchievement();
}

engine::Routine AppLovinAds::RequestMainPageBanner() {
    co_return;
}
