#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking along +z from its object's position. It shows
// 2 * orthographicSize world units vertically and as much horizontally as the screen's aspect
// allows. Screen points are pixels from the bottom-left; their z is the distance in front of
// the camera.
class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Cameras draw in ascending depth.
    float depth = -1;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The world rectangle the camera shows.
    Rect ViewRect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport points run from (0, 0) bottom-left to (1, 1) top-right.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
};

}  // namespace engine
