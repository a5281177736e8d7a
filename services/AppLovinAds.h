#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

enum class InterstitialAdSource : int {
    LuckySpin = 2,
    Quest = 3,
    DiamondShop = 4,
    LeaderBoardExit = 5,
    DailyReward = 6,
    Speed2x = 7,
    UnlockNewPlane = 8,
    PlaneShopExit = 10,
};

// Rewarded videos and interstitials through the device's ad service. The calls the windows make
// are virtual so that tests can script and record them.
class AppLovinAds : public engine::Component {
  public:
    static constexpr double kCoolDownSeconds = 1;
    static constexpr double kRewardDelaySeconds = 1;

    static inline AppLovinAds* ins = nullptr;

    // Each suppresses the next interstitial check, which clears it.
    bool isFromCloseAllWindows = false;
    bool isFromTutorial = false;
    // Set when the service is enabled: the first daily-rewards close asks for nothing.
    bool isFirstTimeClosingDailyReward = false;

    // Offline: a message and callBack(false) at once. Online: callBack(true) 1 s after the
    // reward; no call back when no video is ready or a request came less than 1 s before.
    virtual void ShowRewardBasedAd(std::function<void(bool)> callBack);
    // Arms the next interstitial request; a request without arming shows nothing.
    virtual void SetIsFulfilled() { isFulfilled_ = true; }
    virtual void ResetFulfilled() { isFulfilled_ = false; }
    bool IsFulfilled() const { return isFulfilled_; }
    // Returns at once; shows an interstitial named after the source when armed and not
    // suppressed, and always consumes the arming.
    virtual void CheckAndShowInterstitialAd(InterstitialAdSource source);
    virtual void DestroyMainPageBanner() {}
    // This machine shows no banners; a restart after a restore asks for every one to go.
    virtual void DestroyAllBanners() {}
    virtual void DestroyDuriRarPageBanner() {}
    virtual engine::Routine RequestMainPageBanner();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine GiveRewardLater(std::function<void(bool)> callBack);
    static void NoVideo();

    double coolDownEnds_ = -1;
    bool isFulfilled_ = false;
};
