#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "minigames/rescue/MiniConfig.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Map;

// One numbered point of the level map: its icons, its condition line and what a tap does.
class LevelPoint : public engine::Component {
  public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> conditionText;
    engine::Ref<engine::GameObject> completeIcon;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::GameObject> currentIcon;
    // Opens every point.
    bool isTest = false;

    // Draws the point for `level` given the highest level won and the highest playable one, and
    // binds its tap.
    void SetInfo(Map& map, const MiniConfig& config, int level, int done, int available);
    // "locked", "done", "current" or "open", as drawn.
    std::string Status() const;

  private:
    engine::Button* FindButton();
};
