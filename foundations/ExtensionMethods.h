#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class RectTransform;
}

// Transform helpers.
class ExtensionMethods {
  public:
    // World position zero, no local rotation, local scale one.
    static void ResetTransformation(engine::Transform& trans);
    // Moves the pivot while the rectangle stays where it is on screen; null does nothing.
    static void SetPivot(engine::RectTransform* rectTransform, engine::Vector2 pivot);
};
