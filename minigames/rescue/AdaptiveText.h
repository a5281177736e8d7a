#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// A text placed lower on tall screens: (20, 75) up to a height of 1.77 widths, else (20, 130).
class AdaptiveText : public engine::Component {
  public:
    static constexpr float kTallRatio = 1.77f;

    static engine::Vector2 PlaceFor(int width, int height);

  protected:
    void Start() override;
};
