#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The booster button of the main screen: a nitro picture while idle, the time left while it runs.
class SpeedBoosterButtonGui : public engine::Component {
  public:
    static inline SpeedBoosterButtonGui* ins = nullptr;

    engine::Ref<engine::GameObject> nitroImage;
    engine::Ref<engine::Text> timer;

    // "59:59", "1h 5m", "2 days", "1 month 1 day" or "Unlimited" for seconds left.
    static std::string TimeText(int remainingTime);

    void SetTimerText(int remainingTime);
    void ActiveSpeedBooster();
    void InactiveSpeedBooster();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
