#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sets the scale factor of the root canvas on its object. With ScaleWithScreenSize the factor
// blends, on a logarithmic scale, the screen's width ratio (match 0) and height ratio (match 1)
// to the reference resolution.
class CanvasScaler final : public Component {
  public:
    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode value);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 value);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value);
    // Used by ConstantPixelSize.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);

    // From Screen::width and Screen::height.
    float ComputeScaleFactor() const;
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    // Counts the changes of any scaler's settings, so a canvas knows when to place itself again.
    static uint64_t settingsVersion() { return settingsVersion_; }

  private:
    ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0;
    float scaleFactor_ = 1;
    // The last factor worked out and what it came from: canvases ask every frame, the screen and
    // the settings seldom change.
    struct Worked {
        Vector2 screen{-1, -1}, reference;
        float match = 0;
        float factor = 1;
    };
    mutable Worked worked_;
    static inline uint64_t settingsVersion_ = 1;
};

}  // namespace engine
