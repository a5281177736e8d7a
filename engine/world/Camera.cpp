/*
 * Maps points between world, viewport and screen space. ViewRect is the base: viewport points are
 * fractions of that rectangle, and screen points are viewport points times the pixel size, so each
 * pair of conversions undoes the other. Cameras are listed from construction to destruction,
 * enabled or not, which is why main filters and allCameras does not.
 */
#include "engine/world/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/world/InstanceRegistry.h"

namespace engine {
namespace {
InstanceRegistry<Camera>& Registry() {
    static InstanceRegistry<Camera> registry;
    return registry;
}
}  // namespace

Camera::Camera() {
    Registry().Add(this);
}

Camera::~Camera() {
    Registry().Remove(this);
}

Camera* Camera::main() {
    for (Camera* c : Registry().items())
        if (c->isActiveAndEnabled() && c->gameObject().tag() == "MainCamera") return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Registry().items();
}

int Camera::pixelWidth() const {
    // At least 1, so that aspect and ScreenToWorldPoint never divide by a zero screen size.
    return std::max(1, Screen::width);
}

int Camera::pixelHeight() const {
    return std::max(1, Screen::height);
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Rect Camera::ViewRect() const {
    Vector3 p = transform().position();
    // With size 5 on a 1600 by 800 screen, halfH is 5 and halfW 10, a view of 20 by 10 units.
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Rect view = ViewRect();
    // z is carried as distance from the camera, unscaled, and ViewportToWorldPoint adds the
    // camera's z back.
    float z = world.z - transform().position().z;
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height, z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Rect view = ViewRect();
    float z = transform().position().z + viewport.z;
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height, z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

}  // namespace engine
