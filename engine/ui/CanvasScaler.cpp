#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Screen.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.f, 1.f);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (std::memcmp(&worked_.screen, &screen, sizeof screen) != 0 ||
        std::memcmp(&worked_.reference, &referenceResolution, sizeof referenceResolution) != 0 ||
        std::memcmp(&worked_.match, &matchWidthOrHeight, sizeof matchWidthOrHeight) != 0)
        worked_ = {screen, referenceResolution, matchWidthOrHeight,
                   ScaleFor(screen, referenceResolution, matchWidthOrHeight)};
    return worked_.factor;
}

}  // namespace engine
