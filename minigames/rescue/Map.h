#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "minigames/rescue/MiniConfig.h"

class LevelPoint;
class PopUps;

// The rescue game's level map: every point drawn from the saved progress, what a tap on it does,
// and the highest level the player may play.
class Map : public engine::Component, public engine::StateSource {
  public:
    static constexpr engine::Vector2 kHandOffset{10, -80};

    // Point j is level j + 1 and plays miniConfigs[j].
    std::vector<engine::Ref<LevelPoint>> levelPoints;
    std::vector<MiniConfig> miniConfigs;
    engine::Ref<engine::GameObject> mapHand;
    engine::Ref<PopUps> popUps;

    // The highest playable level number: one past the highest won, at most 48; logged each call.
    static int GetHighestAvailable();
    static int HighestAvailableFor(int highestLevel);
    // Hides the hand and draws every point.
    void MapSetInfo();
    void ShowHandOnMapLevel(int pointIndex);
    void SelectLevel(const MiniConfig& config);
    void ShowMapNotification(const std::string& text);

    std::string StateName() const override { return "Map"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
};
