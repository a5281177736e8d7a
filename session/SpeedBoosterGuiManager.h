#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The speed-x2 window: time left, a bar that fills over 30 minutes, the buy buttons and the
// speed-reward items.
class SpeedBoosterGuiManager : public engine::Component {
  public:
    static constexpr int kFullBarSeconds = 1800;

    static inline SpeedBoosterGuiManager* ins = nullptr;

    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Button> buyingWithDiamondButton;
    engine::Ref<engine::Button> openBoostShopButton;
    engine::Ref<engine::GameObject> boosterShopIcon;
    std::vector<engine::Ref<engine::GameObject>> rewardItem;

    void SetTimerTextAndSlider(int remainingTime);
    // Shows, hides and marks the gift items by their states and the bar.
    void SetRewardItems();
    // The gifts of the top unlocked level on the three items.
    void SetRewardGiftCoin();
    // Remaining booster seconds over the full bar, as the bar shows them.
    static float BarValue(int remainingTime);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
