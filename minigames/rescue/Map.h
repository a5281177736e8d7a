#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "minigames/rescue/MiniConfig.h"

// The rescue game's level list and the highest level the player may play.
class Map : public engine::Component {
  public:
    std::vector<MiniConfig> miniConfigs;
    engine::Ref<engine::GameObject> mapHand;

    // The highest playable level number: one past the highest won, at most 48; logged each call.
    static int GetHighestAvailable();
    static int HighestAvailableFor(int highestLevel);
    void MapSetInfo();
};
