#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "minigames/rescue/MiniConfig.h"

namespace engine {
class Text;
}

// The rescue game's windows. So far they are shown and hidden at once and carry the texts the
// level's end needs.
class PopUps : public engine::Component {
  public:
    engine::Ref<engine::GameObject> gameOverWindow;
    engine::Ref<engine::GameObject> winWindow;
    engine::Ref<engine::GameObject> repairWindow;
    engine::Ref<engine::GameObject> leaveWindow;
    engine::Ref<engine::GameObject> map;
    engine::Ref<engine::GameObject> maskTop;
    engine::Ref<engine::GameObject> center;
    engine::Ref<engine::Text> gemRewardText;
    engine::Ref<engine::Text> repairText;

    void SetTop(MiniGameType type, MiniGameWeatherType weather);
    void ToggleGameOver(bool active);
    void ToggleWin(bool active, bool canClaim);
    void ToggleRepair(bool active);
    void ToggleLeave(bool active);
    void ToggleMap(bool active);
    void ShowNotification(const std::string& text);

    // The diamonds a first win of the level pays: five times the reward with the pack.
    static int WinReward(const MiniConfig& config);

  protected:
    void Start() override;
};
