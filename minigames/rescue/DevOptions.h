#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class InputField;
}

// The developer panel: one level's settings in plain preferences, which replace the level's own
// when the controller's developer switch is on.
class DevOptions : public engine::Component {
  public:
    // A list to choose one entry of; `value` is the chosen index.
    struct ChoiceList {
        std::vector<std::string> options;
        int value = 0;
    };

    engine::Ref<engine::InputField> time, xp, timerBox, bombBox, trapBox, xpBox, xpTrapBox, boxDuration,
        bombDuration, trapDuration, xpDuration, xpTrapDuration, lv1, lv2, lv3, lv4;
    ChoiceList parkingDimensions, gameType, weatherType;

    void LoadValues();
    // Stores the fields in table order and restarts the game; a field that is no whole number
    // stops it there, before the restart.
    bool SubmitReload();

  protected:
    void Start() override;
};
