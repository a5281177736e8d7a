#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sets the scale factor of the root canvas on its object. With ScaleWithScreenSize the factor
// blends, on a logarithmic scale, the screen's width ratio (match 0) and height ratio (match 1)
// to the reference resolution.
class CanvasScaler final : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    // Used by ConstantPixelSize.
    float scaleFactor = 1;

    // From Screen::width and Screen::height.
    float ComputeScaleFactor() const;
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);

  private:
    // The last factor worked out and what it came from: canvases ask every frame, the screen and
    // the settings seldom change.
    struct Worked {
        Vector2 screen{-1, -1}, reference;
        float match = 0;
        float factor = 1;
    };
    mutable Worked worked_;
};

}  // namespace engine
