#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// One coin gift of the speed-x2 window: its amount, its glow while collectable and its button.
class SpeedRewardController : public engine::Component {
  public:
    static constexpr int kCollectable = 2;

    engine::Ref<engine::Text> coinReward;
    engine::Ref<engine::GameObject> particleParent;
    int index = 0;
    int state = 1;

    void SetRewardText(const std::string& coins);
    void SetRewardText(double coins);
    // Collectable: the glow comes up once.
    void SetComplateItem();
    void AvailableItem() { state = 1; }
    // The item's button: only a collectable item pays.
    void GetRewardButton();

  protected:
    // A hidden item loses its glow.
    void OnDisable() override;
};
