#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Rewarded videos through the device's ad service.
class AppLovinAds : public engine::Component {
  public:
    static constexpr double kCoolDownSeconds = 1;
    static constexpr double kRewardDelaySeconds = 1;

    static inline AppLovinAds* ins = nullptr;

    // Offline: a message and callBack(false) at once. Online: callBack(true) 1 s after the
    // reward; no call back when no video is ready or a request came less than 1 s before.
    void ShowRewardBasedAd(std::function<void(bool)> callBack);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine GiveRewardLater(std::function<void(bool)> callBack);
    static void NoVideo();

    double coolDownEnds_ = -1;
};
