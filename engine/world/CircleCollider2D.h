#pragma once

#include "engine/world/Collider2D.h"

namespace engine {

// A circle of radius local units around offset; the larger of the object's x and y scales
// scales it.
class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D() : Collider2D(&radius, &kNoValue) {}

    float radius = 0.5f;

    Shape2D WorldShape() const override;
};

}  // namespace engine
