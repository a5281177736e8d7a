/*
 * Runs rewarded and interstitial ads through the platform::Ads layer, from SDK start-up to
 * loading, showing, retrying and paying the reward. Awake claims the single instance, Start
 * initialises the SDK, and its callback installs the listeners and asks for the first ads. After
 * that the listeners keep the cycle going: a closed or undisplayable ad leads to a new load, a
 * failed load to a delayed retry. Rewarded requests pass a one-second lock and leave a callback
 * that the reward event pays later. Interstitial requests depend on an arming flag, blocking flags
 * and two timestamps, one of which the rewarded path also moves.
 */
#include "services/AppLovinAds.h"

#include <chrono>
#include <cmath>

#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Analytics.h"
#include "platform/Attribution.h"
#include "platform/RemoteConfig.h"
#include "playfield/CarRepository.h"
#include "services/CrashlyticsInit.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/ServicesSettings.h"
#include "ui/GameHudController.h"

namespace {
engine::StaticReset reset([] { AppLovinAds::ins = nullptr; });

constexpr double kRemoteConfigDelaySeconds = 2;
// Measured from OnEnable, which sets both timestamps to the current time, until the first
// interstitial has been attempted.
constexpr int kFirstInterstitialSeconds = 120;
// Compared with CarRepository::lastFreeCar: 7 still blocks interstitials, 8 lets them through.
constexpr int kMinimumLevelForInterstitials = 8;

// The message is dropped when no HUD exists, so callers need not check for one.
void ShowMessage(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}

platform::Ads& Sdk() {
    return platform::Ads::Current();
}

const ServicesSettings& Units() {
    return ServicesSettings::Current();
}

// A remote "true"/"false" as the configuration service reads booleans; none for anything else.
std::optional<bool> ReadBool(const std::string& text) {
    if (text == "true" || text == "True" || text == "1") return true;
    if (text == "false" || text == "False" || text == "0") return false;
    return std::nullopt;
}
}  // namespace

// ShowInterstitialAd appends this text to "INT_AD_", so LuckySpin is logged as INT_AD_LuckySpin;
// changing a string here changes the name of an analytics event.
const char* ToString(InterstitialAdSource source) {
    switch (source) {
        case InterstitialAdSource::RandomBox:
            return "RandomBox";
        case InterstitialAdSource::StartOfGame:
            return "StartOfGame";
        case InterstitialAdSource::LuckySpin:
            return "LuckySpin";
        case InterstitialAdSource::Quest:
            return "Quest";
        case InterstitialAdSource::DiamondShop:
            return "DiamondShop";
        case InterstitialAdSource::LeaderBoardExit:
            return "LeaderBoardExit";
        case InterstitialAdSource::DailyReward:
            return "DailyReward";
        case InterstitialAdSource::Speed2x:
            return "Speed2x";
        case InterstitialAdSource::UnlockNewPlane:
            return "UnlockNewPlane";
        case InterstitialAdSource::CaptainAdventure:
            return "CaptainAdventure";
        case InterstitialAdSource::PlaneShopExit:
            return "PlaneShopExit";
        case InterstitialAdSource::None:
            return "None";
    }
    // Reached only by a value outside the enumerators, which an int-based enum can hold after a
    // cast.
    return "None";
}

// ---- lifecycle ----

void AppLovinAds::Awake() {
    // A duplicate leaves here with registered_ still false and no HTTP client, and Start and
    // Update then do nothing for it.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    registered_ = true;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    adUnitId1 = Units().adUnitIdReward;
    http_ = std::make_unique<engine::net::HttpClient>();
    runtime_ = &engine::Runtime::Get();
    // The runtime gets a raw pointer while http_ keeps ownership, so the client has to be removed
    // from the runtime before it is freed, as OnDestroy does.
    runtime_->AddSystem(http_.get());
}

void AppLovinAds::OnEnable() {
    const engine::SystemTime now = engine::DeviceClock::UtcNow();
    // Both clocks start at the moment of enabling, not at zero; otherwise the elapsed time would
    // look huge and the first interstitial could appear at once. Enabling the component again
    // restarts them.
    lastInterstitialAdTime = now;
    lastRewardedAdTime = now;
    isFulfilled = false;
    // True here means that no interstitial has been attempted since enabling; ShowInterstitialAd
    // turns it to false.
    isFirstAdShowed = true;
    isFirstTimeClosingDailyReward = true;
    isFromTutorial = false;
}

void AppLovinAds::Start() {
    if (!registered_) return;
    platform::Ads& sdk = Sdk();
    sdk.SetHasUserConsent(true);
    sdk.SetDoNotSell(false);
    CheckPlayerSessions();
    StartCoroutine(SetRemoteConfig());
    const std::string deviceId = ServerApi::DeviceUniqueIdentifierNakama();
    // The SDK may answer after this component is gone, so the callback holds a Ref and tests it
    // before use.
    engine::Ref<AppLovinAds> self(this);
    sdk.Initialize([self] {
        if (self) self->OnInitialized();
    });
    if (CrashlyticsInit::isAvailable) {
        platform::Analytics::Current().SetUserId(deviceId);
    } else {
        // Analytics is not available yet, so a routine keeps checking and sends the user id once
        // it is.
        StartCoroutine(SetUserIdFirebase());
    }
}

void AppLovinAds::Update() {
    if (registered_) Sdk().Update(engine::Time::realtimeSinceStartup);
}

void AppLovinAds::OnDestroy() {
    // The order matters: the runtime must let go of the client before reset() destroys it. A
    // duplicate has neither pointer set and skips this.
    if (http_ && runtime_) runtime_->RemoveSystem(http_.get());
    http_.reset();
    engine::ReleaseInstance(ins, this);
}

nlohmann::json AppLovinAds::DumpState() const {
    return {{"isFulfilled", isFulfilled},
            {"isFirstAdShowed", isFirstAdShowed},
            {"interstitialCoolDownTime", interstitialCoolDownTime},
            {"isInterstitialAdsActivated", isInterstitialAdsActivated},
            {"retryAttempt1", retryAttempt1},
            {"retryAttempt", retryAttempt},
            {"isBannerLoaded", isBannerLoaded},
            {"isBannerLoadedMainPage", isBannerLoadedMainPage},
            {"isBannerLoadedDuriRarPage", isBannerLoadedDuriRarPage},
            {"showBanner", showBanner},
            {"showBannerMainPage", showBannerMainPage},
            {"lastInterstitialAdTime", engine::ToIso8601(lastInterstitialAdTime)},
            {"lastRewardedAdTime", engine::ToIso8601(lastRewardedAdTime)}};
}

double AppLovinAds::SecondsSince(engine::SystemTime then) {
    // Fractional seconds by the device clock. A timestamp ahead of the current time gives a
    // negative value, which the cooldown tests read as too early.
    return std::chrono::duration<double>(engine::DeviceClock::UtcNow() - then).count();
}

// ---- start-up ----

engine::Routine AppLovinAds::SetRemoteConfig() {
    // Until this wait and the reads below are over, isInterstitialAdsActivated keeps its initial
    // false and interstitials are blocked.
    co_await engine::WaitForSecondsRealtime(kRemoteConfigDelaySeconds);
    platform::RemoteConfig& remote = platform::RemoteConfig::Current();
    // Defaults go in before the fetch, so that the reads below have values to fall back on.
    remote.SetDefaults({{INTERSTITIAL_COOLDOWN_KEY, std::to_string(kDefaultCoolDownSeconds)},
                        {INTRESTITIAL_ACTIVATION_KEY, "true"}});
    remote.Fetch(0);
    remote.Activate();
    const std::string period = remote.GetString(INTERSTITIAL_COOLDOWN_KEY);
    const std::optional<int64_t> seconds = PrefsNumberText::ParseInt64(period);
    // The range is checked on 64 bits before narrowing to int. "300" gives 300 seconds and "0" is
    // accepted, while "-5", "3000000000" or plain words fall back to 240.
    if (seconds && *seconds >= 0 && *seconds <= std::numeric_limits<int>::max()) {
        interstitialCoolDownTime = static_cast<int>(*seconds);
    } else {
        LogManager::Warning("Interstitial period \"" + period + "\" unreadable; " +
                            std::to_string(kDefaultCoolDownSeconds) + " s stays");
        interstitialCoolDownTime = kDefaultCoolDownSeconds;
    }
    // A value that is not a readable boolean switches interstitials on, in line with the default
    // above.
    isInterstitialAdsActivated = ReadBool(remote.GetString(INTRESTITIAL_ACTIVATION_KEY)).value_or(true);
}

engine::Routine AppLovinAds::SetUserIdFirebase() {
    // Tests every 10 seconds, waiting before the first test too, and ends after sending the id
    // once.
    while (true) {
        co_await engine::WaitForSeconds(kUserIdRetrySeconds);
        if (!CrashlyticsInit::isAvailable) continue;
        platform::Analytics::Current().SetUserId(ServerApi::DeviceUniqueIdentifierNakama());
        co_return;
    }
}

void AppLovinAds::OnInitialized() {
    LogManager::Log("MAX SDK Initialized");
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeInterstitialAds();
    platform::Attribution& attribution = platform::Attribution::Current();
    attribution.EnableTcfDataCollection(true);
    attribution.SetCustomerUserId(ServerApi::DeviceUniqueIdentifierNakama());
}

void AppLovinAds::InitializeRewardedAds() {
    engine::Ref<AppLovinAds> self(this);
    // The id is copied into the listeners, and those that change the load cycle ignore events for
    // other units.
    const std::string unit = adUnitId1;
    platform::Ads::Listener on;
    on.loaded = [self, unit](const std::string& id, const platform::AdInfo&) {
        // A successful load puts the retry delay back to its shortest step.
        if (self && id == unit) self->retryAttempt1 = 0;
    };
    on.loadFailed = [self, unit](const std::string& id, const std::string&) {
        if (!self || id != unit) return;
        ++self->retryAttempt1;
        // The delay is 2 to the power of the attempt, capped at 2: the first failure waits 2
        // seconds, the second and later ones 4.
        self->StartCoroutine(self->RetryLater(std::pow(2.0, std::min(2, self->retryAttempt1)), true));
    };
    // Counting happens when the video appears, not when the reward arrives, so a video closed
    // early still adds to the lifetime and daily counts.
    on.displayed = [self](const std::string&, const platform::AdInfo&) {
        FirebaseAnalytics::LogEvent(FirebaseLogs::GetReward, FirebaseLogs::ShowVideoAd, int32_t{1});
        if (self) self->WatchedVideoCalculator();
    };
    on.clicked = [](const std::string&, const platform::AdInfo& info) {
        LogManager::Error("Rewarded ad clicked: " + info.networkName);
        FirebaseAnalytics::LogEvent("ad_click");
    };
    on.hidden = [self, unit](const std::string& id, const platform::AdInfo&) {
        // The shown ad is used up, so the next one is requested at once to be ready for the
        // following request.
        if (self && id == unit) self->LoadRewardedAd1();
    };
    on.displayFailed = [self, unit](const std::string& id, const std::string& error,
                                    const platform::AdInfo&) {
        if (!self || id != unit) return;
        LogManager::Error("Rewarded ad failed to display: " + error);
        FirebaseAnalytics::LogEvent("RewardedAD_Fail_01");
        self->LoadRewardedAd1();
    };
    on.rewardReceived = [self](const std::string&, const platform::AdInfo&) {
        if (!self) return;
        // The time is taken at the reward itself, before the delayed callback, and holds back
        // interstitials for interstitialAdShowAdSinceLastOne seconds.
        self->lastRewardedAdTime = engine::DeviceClock::UtcNow();
        self->StartCoroutine(self->SetCallBack());
    };
    on.revenuePaid = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnAdRevenuePaidEvent(id, info, true);
    };
    // The listener is installed before the first load, so that the result of that load reaches it.
    Sdk().SetListener(platform::Ads::Format::Rewarded, std::move(on));
    StartCoroutine(LoadRewardedAdsAfterStart());
}

engine::Routine AppLovinAds::LoadRewardedAdsAfterStart() {
    FirebaseAnalytics::LogEvent("RewardedAD_Req_01");
    LoadRewardedAd1();
    co_await engine::WaitForSeconds(1);
}

void AppLovinAds::InitializeInterstitialAds() {
    engine::Ref<AppLovinAds> self(this);
    platform::Ads::Listener on;
    on.loaded = [self](const std::string&, const platform::AdInfo&) {
        if (self) self->retryAttempt = 0;
    };
    on.loadFailed = [self](const std::string&, const std::string&) {
        if (!self) return;
        ++self->retryAttempt;
        // Same steps as for rewarded ads, 2 and then 4 seconds, but with a separate counter, so
        // failures of one format do not lengthen the other's delay.
        self->StartCoroutine(self->RetryLater(std::pow(2.0, std::min(2, self->retryAttempt)), false));
    };
    on.hidden = [self](const std::string&, const platform::AdInfo&) {
        if (self) self->LoadInterstitial();
    };
    on.displayFailed = [self](const std::string&, const std::string& error, const platform::AdInfo&) {
        LogManager::Log("Interstitial failed to display: " + error);
        if (self) self->LoadInterstitial();
    };
    on.revenuePaid = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnAdRevenuePaidEvent(id, info, true);
    };
    Sdk().SetListener(platform::Ads::Format::Interstitial, std::move(on));
    LoadInterstitial();
}

void AppLovinAds::LoadRewardedAd1() {
    FirebaseAnalytics::LogEvent("RewardedAD_Req_01");
    Sdk().LoadRewarded(adUnitId1);
}

void AppLovinAds::LoadInterstitial() {
    Sdk().LoadInterstitial(Units().interstitialadUni);
}

engine::Routine AppLovinAds::RetryLater(double seconds, bool rewarded) {
    co_await engine::WaitForSeconds(seconds);
    if (rewarded) {
        LoadRewardedAd1();
    } else {
        LoadInterstitial();
    }
}

// ---- rewarded ----

void AppLovinAds::NoVideo() {
    ShowMessage("No Video, Please Try Later");
    FirebaseAnalytics::LogEvent(FirebaseLogs::DontShowVideoAd);
}

// A refused request keeps the pending callback as it was: the video already showing pays the
// caller that asked for it.
void AppLovinAds::ShowRewardBasedAd(std::function<void(bool)> callBack) {
    // Tested before the one-second lock, so an offline request is answered even while the lock is
    // held and does not start it.
    if (!ServerApi::CheckInternetConnection()) {
        LogManager::Error("Rewarded video asked for while offline");
        ShowMessage("Please Check your Internet connection!");
        if (callBack) callBack(false);
        return;
    }
    if (inCoolDownMethodAlready) {
        LogManager::Error("Rewarded video asked for again within a second");
        NoVideo();
        return;
    }
    StartCoroutine(RewardedAdButtonCoolDownCounter(std::move(callBack)));
}

engine::Routine AppLovinAds::RewardedAdButtonCoolDownCounter(std::function<void(bool)> callBack) {
    // Set before the wait, so that further requests are refused until it ends. The lock is also
    // taken when no video is ready, which limits repeated taps on the button.
    inCoolDownMethodAlready = true;
    if (Sdk().IsRewardedReady(adUnitId1)) {
        // Stored only on the path that shows a video; a request that finds none ready does not
        // replace the callback of an earlier one.
        callback_ = std::move(callBack);
        Sdk().SetMuted(false);
        FirebaseAnalytics::LogEvent("RewardedAD_Show_01");
        Sdk().ShowRewarded(adUnitId1);
    } else {
        NoVideo();
    }
    co_await engine::WaitForSeconds(kCoolDownSeconds);
    inCoolDownMethodAlready = false;
}

engine::Routine AppLovinAds::SetCallBack() {
    co_await engine::WaitForSeconds(kRewardDelaySeconds);
    // Callers may pass an empty function, and calling one would throw std::bad_function_call.
    if (callback_) callback_(true);
}

// ---- interstitial ----

void AppLovinAds::CheckAndShowInterstitialAd(InterstitialAdSource source) {
    LogManager::Log("interstitialCoolDownTime: " + std::to_string(interstitialCoolDownTime));
    LogManager::Log(std::string("isInterstitialAdsActivated: ") +
                    (isInterstitialAdsActivated ? "True" : "False"));
    // A stored 0 marks the banners as removed; a missing entry reads as -1 and does not count as
    // removal.
    const bool bannersRemoved = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::BannerUser), -1) == 0;
    if (bannersRemoved || CarRepository::lastFreeCar < kMinimumLevelForInterstitials ||
        isFromCloseAllWindows || isFromTutorial || !isInterstitialAdsActivated) {
        // A blocked request uses up the tutorial flag, so that flag stops a single request, and it
        // also disarms, so the caller has to arm again. isFromCloseAllWindows is left as it was.
        isFromTutorial = false;
        isFulfilled = false;
        LogManager::Log("Interstitial blocked");
        return;
    }
    const double sinceInterstitial = SecondsSince(lastInterstitialAdTime);
    const double sinceRewarded = SecondsSince(lastRewardedAdTime);
    // Before the first attempt the remote period plays no part: 120 seconds since enabling and 120
    // since the last reward, by default, are enough. Returning here keeps the arming, so a request
    // armed at 90 seconds and refused can still go through at 130.
    if (isFirstAdShowed &&
        (sinceInterstitial < kFirstInterstitialSeconds || sinceRewarded < interstitialAdShowAdSinceLastOne)) {
        LogManager::Log("Interstitial: too early for the first one");
        return;
    }
    if (!isFulfilled) {
        LogManager::Log("Interstitial: not armed");
        return;
    }
    // Disarmed before the regular cooldown test, so a request refused by it has to be armed again,
    // unlike one refused as too early for the first ad.
    isFulfilled = false;
    // Both waits must be over. With a period of 240, an interstitial 200 seconds ago refuses the
    // request even if the last reward was 300 seconds ago.
    if (!isFirstAdShowed &&
        (sinceInterstitial < interstitialCoolDownTime || sinceRewarded < interstitialAdShowAdSinceLastOne)) {
        LogManager::Log("Interstitial: cooling down");
        return;
    }
    ShowInterstitialAd(ToString(source));
}

void AppLovinAds::ShowInterstitialAd(const std::string& placement) {
    // Cleared even when no ad is ready, so the next request is already held to the remote period.
    // If the attempt at 130 seconds finds nothing loaded, the next one has to wait until 240
    // seconds after enabling, with the default period.
    isFirstAdShowed = false;
    const std::string unit = Units().interstitialadUni;
    if (!Sdk().IsInterstitialReady(unit)) {
        LogManager::Log("Interstitial not ready");
        return;
    }
    Sdk().ShowInterstitial(unit);
    // Moved only when an ad is really requested for display; an attempt without a ready ad does
    // not restart the cooldown.
    lastInterstitialAdTime = engine::DeviceClock::UtcNow();
    FirebaseAnalytics::LogEvent("INT_AD_TOTAL");
    FirebaseAnalytics::LogEvent("INT_AD_" + placement);
}

void AppLovinAds::EnableApplovinDebuger() {
    if (Sdk().IsInitialized()) {
        Sdk().ShowMediationDebugger();
    } else {
        engine::Debug::Log("Wait for the ad SDK to initialise before opening its mediation debugger");
    }
}
