#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A frame drawn around the image on the same object while this component is enabled.
class Outline final : public Component {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    // Canvas units.
    float effectDistance = 4;
};

}  // namespace engine
