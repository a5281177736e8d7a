#pragma once

#include "engine/world/Collider2D.h"

namespace engine {

// A rectangle of size local units around offset, scaled and turned with its object.
class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() : Collider2D(&size.x, &size.y) {}

    Vector2 size{1, 1};

    Shape2D WorldShape() const override;
    // Takes the size of the object's sprite, when it has one.
    void FitToSprite();
};

}  // namespace engine
