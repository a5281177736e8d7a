#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

// Two-finger drag of objects with 3D colliders: a finger that begins on such an object drags it
// to the finger at depth -4, and lifting the finger flings it to the right. The touches of a
// frame are its pointer events in arrival order; only the first two are handled, and a touch
// whose finger id is not 0 or 1 grabs, drags and releases nothing.
class TouchSystemManager : public engine::Component {
  public:
    static constexpr float kRayLength = 20;
    static constexpr float kDragDepth = -4;
    static constexpr float kReleaseForce = 50;

    std::array<engine::Ref<engine::GameObject>, 2> touchedObj;

  protected:
    void Update() override;

  private:
    void Handle(int position, const engine::PointerEvent& touch);
};
