/*
 * Works out how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * screen's size against a reference resolution. The setters raise a shared count even for an
 * unchanged value, and canvases compare that count to learn that their placement is out of date.
 */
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
    // Blending the logarithms weighs ratios evenly: a 1600 x 800 screen against 400 x 800 has logs
    // 2 and 0, so match 0.5 gives 2 to the power 1, a factor of 2.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void CanvasScaler::SetUiScaleMode(ScaleMode value) {
    uiScaleMode_ = value;
    ++settingsVersion_;
}

void CanvasScaler::SetReferenceResolution(Vector2 value) {
    referenceResolution_ = value;
    ++settingsVersion_;
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight_ = value;
    ++settingsVersion_;
}

void CanvasScaler::SetScaleFactor(float value) {
    scaleFactor_ = value;
    ++settingsVersion_;
}

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1.f;
    Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    // The last result is reused while its three inputs are the same bit for bit.
    if (std::memcmp(&worked_.screen, &screen, sizeof screen) != 0 ||
        std::memcmp(&worked_.reference, &referenceResolution_, sizeof referenceResolution_) != 0 ||
        std::memcmp(&worked_.match, &matchWidthOrHeight_, sizeof matchWidthOrHeight_) != 0)
        worked_ = {screen, referenceResolution_, matchWidthOrHeight_,
                   ScaleFor(screen, referenceResolution_, matchWidthOrHeight_)};
    return worked_.factor;
}

}  // namespace engine
