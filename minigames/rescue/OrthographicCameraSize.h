#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

// Sizes the camera so that the markers' horizontal span stays in view and moves the board to
// match, the frame after its rectangle changed size.
class OrthographicCameraSize : public engine::Component {
  public:
    static constexpr float kBoardLow = -2.6f;

    engine::Ref<engine::Camera> cam;
    float minOrthoGraphicSize = 5;
    std::vector<engine::Ref<engine::GameObject>> positionBounds;

    // The size for a span of the markers in viewport widths (negative infinity: no markers).
    static float SizeFor(float currentSize, float span, float minimum);
    // The board's height for a camera size.
    static float BoardYFor(float size);
    void Fit();

  protected:
    void Update() override;

  private:
    engine::Vector2 _seen{-1, -1};
    bool _due = false;
};
