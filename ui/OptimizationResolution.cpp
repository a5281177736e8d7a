#include "ui/OptimizationResolution.h"

#include "engine/core/Screen.h"

float OptimizationResolution::Aspect() {
    if (engine::Screen::width <= 0) return 0;
    return static_cast<float>(engine::Screen::height) / static_cast<float>(engine::Screen::width);
}

bool OptimizationResolution::IpadResolution() {
    const float aspect = Aspect();
    return aspect > 0 && aspect <= kTabletMaxAspect;
}

bool OptimizationResolution::TooHighAspect() {
    return Aspect() >= kTooHighMinAspect;
}
