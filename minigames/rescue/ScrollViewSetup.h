#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

// Scrolls the level map to the part that holds the player's progress when it opens.
class ScrollViewSetup : public engine::Component {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<engine::RectTransform> content;

    // The map's vertical position for the highest level won: the top through level 16.
    static float PositionFor(int highestLevel);
    void JumpToMainSection();

  protected:
    void Start() override;
};
