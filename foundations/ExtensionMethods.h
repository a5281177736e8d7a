#pragma once

#include "engine/core/Transform.h"

// Transform helpers.
class ExtensionMethods {
  public:
    // World position zero, no local rotation, local scale one.
    static void ResetTransformation(engine::Transform& trans);
};
