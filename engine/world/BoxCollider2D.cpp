/*
 * Builds the collider's rotated world box from its local values, and can copy its size from the
 * object's sprite.
 */
#include "engine/world/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/world/SpriteRenderer.h"

namespace engine {

Shape2D BoxCollider2D::WorldShape() const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    // Half extents: a 2 by 1 size under scale 3 gives 3 by 1.5.
    Vector2 half{size.x * scale.x / 2, size.y * scale.y / 2};
    return Shape2D::Box(t.TransformPoint(offset).xy(), half, t.eulerZ());
}

void BoxCollider2D::FitToSprite() {
    if (auto* renderer = gameObject().GetComponent<SpriteRenderer>(); renderer && renderer->sprite)
        size = renderer->LocalSize();
}

}  // namespace engine
