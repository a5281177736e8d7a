#pragma once

// Screen classes of the layout fixes, from the screen's height / width.
class OptimizationResolution {
  public:
    static constexpr float kTabletMaxAspect = 1.6f;
    static constexpr float kTooHighMinAspect = 2.12f;

    // Tablet-like: height / width at most 1.6.
    static bool IpadResolution();
    // Very tall: height / width at least 2.12.
    static bool TooHighAspect();
    // Height / width; 0 while the screen has no width.
    static float Aspect();
};
