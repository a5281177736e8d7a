#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

enum class InterstitialAdSource : int {
    LuckySpin = 2,
    Quest = 3,
    DiamondShop = 4,
    DailyReward = 6,
    Speed2x = 7,
    UnlockNewPlane = 8,
    PlaneShopExit = 10,
};

// The advertising service as the windows and the boosters call it. This machine has no ad
// network: an armed interstitial is consumed without showing anything and a rewarded ad answers
// with `rewardedAnswer` at once. The calls are virtual so that tests can script and record them.
class AppLovinAds : public engine::Component {
  public:
    static inline AppLovinAds* ins = nullptr;

    // Each suppresses the next interstitial check, which clears it.
    bool isFromCloseAllWindows = false;
    bool isFromTutorial = false;
    // Set when the service is enabled: the first daily-rewards close asks for nothing.
    bool isFirstTimeClosingDailyReward = false;
    bool rewardedAnswer = true;

    virtual void SetIsFulfilled() { isFulfilled_ = true; }
    virtual void ResetFulfilled() { isFulfilled_ = false; }
    bool IsFulfilled() const { return isFulfilled_; }
    virtual void CheckAndShowInterstitialAd(InterstitialAdSource source);
    virtual void ShowRewardBasedAd(std::function<void(bool)> callback);
    virtual void DestroyMainPageBanner() {}
    virtual engine::Routine RequestMainPageBanner();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool isFulfilled_ = false;
};
