#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/net/HttpClient.h"
#include "platform/Ads.h"

enum class InterstitialAdSource : int {
    RandomBox = 0,
    StartOfGame = 1,
    LuckySpin = 2,
    Quest = 3,
    DiamondShop = 4,
    LeaderBoardExit = 5,
    DailyReward = 6,
    Speed2x = 7,
    UnlockNewPlane = 8,
    CaptainAdventure = 9,
    PlaneShopExit = 10,
    None = 11,
};

// The member's name, as the analytics event of a shown interstitial carries it.
const char* ToString(InterstitialAdSource source);

// The game's one advertising service, kept across scene loads from the start scene: the rewarded
// unit, three banner units and the interstitial unit, with their counters and revenue reports.
// The calls the windows make are virtual so that tests can script and record them.
class AppLovinAds : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kCoolDownSeconds = 1;
    static constexpr double kRewardDelaySeconds = 1;
    static constexpr const char* INTERSTITIAL_COOLDOWN_KEY = "int_ad_show_period";
    static constexpr const char* INTRESTITIAL_ACTIVATION_KEY = "int_ad_show";
    static constexpr const char* kWatchVideoCounterKey = "WatchVideoCounter";
    static constexpr int kDefaultCoolDownSeconds = 240;
    static constexpr double kUserIdRetrySeconds = 10;

    static inline AppLovinAds* ins = nullptr;

    std::string adUnitId1;
    int retryAttempt1 = 0;
    std::string WatchVideoCount = kWatchVideoCounterKey;
    bool isBannerLoaded = false;
    bool showBanner = false;
    bool isBannerLoadedMainPage = false;
    bool showBannerMainPage = false;
    bool isBannerLoadedDuriRarPage = false;
    int interstitialAdShowAdSinceLastOne = 120;
    int retryAttempt = 0;
    bool isFulfilled = false;
    bool isFirstAdShowed = true;
    bool isFirstTimeClosingDailyReward = false;
    bool isFromCloseAllWindows = false;
    bool isFromTutorial = false;
    // Off until the remote values have been read.
    int interstitialCoolDownTime = 0;
    bool isInterstitialAdsActivated = false;
    bool inCoolDownMethodAlready = false;

    // Offline: a message and callBack(false) at once. Online: callBack(true) 1 s after the
    // reward; no answer when no video is ready, it fails, or a request came less than 1 s before.
    virtual void ShowRewardBasedAd(std::function<void(bool)> callBack);
    // Arms the next interstitial request; a request without arming shows nothing.
    virtual void SetIsFulfilled() { isFulfilled = true; }
    virtual void ResetFulfilled() { isFulfilled = false; }
    bool IsFulfilled() const { return isFulfilled; }
    virtual void CheckAndShowInterstitialAd(InterstitialAdSource source);

    // Banner requests: the caller runs each as a routine on its own component.
    virtual engine::Routine RequestMainBanner();
    virtual engine::Routine RequestMainPageBanner();
    virtual engine::Routine RequestDuriRarPageBanner();
    // Hides the HUD and main-page banners and the remove-banner button; the story-quiz banner stays.
    virtual void DestroyAllBanners();
    virtual void DestroyMainPageBanner();
    virtual void DestroyDuriRarPageBanner();
    // The one-day banner removal runs.
    static bool TempHideBannerFor24Hours();
    // The first laid-out banner's rectangle; (0, 0, 393, 50) when none is.
    platform::AdRect GetMainBannerLayout() const;
    void EnableApplovinDebuger();

    // Launch count and its milestones, once per process at start-up.
    void CheckPlayerSessions();
    // Each displayed rewarded video: the lifetime and daily counts and their milestones.
    void WatchedVideoCalculator();
    void WatchVideoHandlerForFacebook(int watchedBefore);
    void PlayerSessionForFacbookAndAppsFlyer(int session);
    void PlayerSessionAndAdForFacbookAndAppsFlyer(int session, int ads);
    void RewardedAdWatchedForFacbookAndAppsFlyer(int ads);

    std::string StateName() const override { return "AppLovinAds"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // Hands the ad network's events over on the main thread.
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine SetRemoteConfig();
    engine::Routine SetUserIdFirebase();
    void OnInitialized();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    engine::Routine LoadRewardedAdsAfterStart();
    void LoadRewardedAd1();
    void LoadInterstitial();
    engine::Routine RetryLater(double seconds, bool rewarded);
    engine::Routine RewardedAdButtonCoolDownCounter(std::function<void(bool)> callBack);
    engine::Routine SetCallBack();
    void ShowInterstitialAd(const std::string& placement);
    static void NoVideo();
    static void HideRemoveBannerButton();
    static void ShowRemoveBannerButton();
    static bool MainPageBannerBlocked();
    void OnBannerLoaded(const std::string& unit, bool loaded);
    void OnAdRevenuePaidEvent(const std::string& unit, const platform::AdInfo& info, bool fullScreen);
    void SendMilestone(const std::string& name, const std::string& description,
                       const std::map<std::string, std::string>& values);
    static double SecondsSince(engine::SystemTime then);

    std::function<void(bool)> callback_;
    engine::SystemTime lastRewardedAdTime{};
    engine::SystemTime lastInterstitialAdTime{};
    std::unique_ptr<engine::net::HttpClient> http_;
    engine::Runtime* runtime_ = nullptr;
    bool registered_ = false;
};
