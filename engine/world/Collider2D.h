#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/world/Shape2D.h"

namespace engine {

// A 2D collision area on its object. Colliders need no rigid body: every pair that overlaps
// raises trigger events (when either is a trigger) or collision events on both objects. Its depth
// for point queries is the object's z.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    Vector2 offset;
    bool isTrigger = false;

    virtual Shape2D WorldShape() const = 0;
    bool OverlapPoint(Vector2 worldPoint) const { return WorldShape().Contains(worldPoint); }
    Rect bounds() const { return WorldShape().Bounds(); }
    float depth() const;
    uint64_t serial() const { return serial_; }

    static const std::vector<Collider2D*>& All();

  protected:
    Collider2D();
    // A collider that stops taking part ends its contacts at once.
    void OnDisable() override;

  private:
    uint64_t serial_;
};

}  // namespace engine
