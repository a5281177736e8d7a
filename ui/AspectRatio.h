#pragma once

#include "engine/core/Math.h"

// The screen's reduced aspect ratio, found by multiplying width / height until it is whole.
class AspectRatio {
  public:
    // No screen has a ratio that needs more steps: within 200 one lands within 0.005 of a whole.
    static constexpr int kMaxSteps = 1000;

    // (width x n reduced to two decimals, n) for the first n at which width / height x n is whole
    // to two decimals; (0, 0) for a screen without a size. `debug` has no effect.
    static engine::Vector2 GetAspectRatio(int x, int y, bool debug);
};
