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

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
