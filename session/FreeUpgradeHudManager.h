#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The free-upgrade window: the vehicle about to be bought beside the higher one offered, taken
// for 3 diamonds or a video, or refused. The caller learns the choice through `callBack`.
class FreeUpgradeHudManager : public engine::Component {
  public:
    static constexpr int kDiamondPrice = 3;
    static constexpr double kResumeRewardDelaySeconds = 0.5;

    static inline std::function<void(bool)> callBack;
    static inline bool rewarded = false;
    static inline bool isUpgrade = false;

    bool isCurrentCar = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> currentCar;
    engine::Ref<engine::Image> newCar;
    engine::Ref<engine::Text> currentCarName;
    engine::Ref<engine::Text> newCarName;
    engine::Ref<engine::Slider> speedSlider;
    engine::Ref<engine::Slider> EarningsSlider;

    void SetFreeUpgradeWindow(int carLevel, int addedCar, std::function<void(bool)> callback);
    void PurchaseByDiamond();
    void PurchaseByAd();
    void NotPurchase();
    // A watched video's upgrade, once.
    void AdsReward();
    void GiveReward();

  protected:
    void OnApplicationPause(bool paused) override;
};
