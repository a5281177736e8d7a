/*
 * Gives the circle's world shape, taking absolute scales so that a mirrored object, say scale -2
 * by 1, still gets a positive factor, 2.
 */
#include "engine/world/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

Shape2D CircleCollider2D::WorldShape() const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    float factor = std::max(std::abs(scale.x), std::abs(scale.y));
    return Shape2D::Circle(t.TransformPoint(offset).xy(), radius * factor);
}

}  // namespace engine
