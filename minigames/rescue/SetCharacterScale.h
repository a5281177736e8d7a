#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

// Grows the listed rectangles with its own width beyond originWidth, the frame after its size
// changed.
class SetCharacterScale : public engine::Component {
  public:
    std::vector<engine::Ref<engine::RectTransform>> characters;
    float originWidth = 1080;

    static float ScaleFor(float width, float originWidth);

  protected:
    void Update() override;

  private:
    void Apply();

    engine::Vector2 _seen{-1, -1};
    bool _due = false;
};
