#pragma once

#include "engine/core/Math.h"

namespace engine {

// A collider's shape in world space: an oriented box or a circle.
struct Shape2D {
    enum class Kind { Box, Circle };

    Kind kind = Kind::Box;
    Vector2 center;
    // Unit axes of a box; its half sizes run along them.
    Vector2 axisX{1, 0};
    Vector2 axisY{0, 1};
    Vector2 halfSize;
    float radius = 0;

    static Shape2D Box(Vector2 center, Vector2 halfSize, float degrees);
    static Shape2D Circle(Vector2 center, float radius);

    // Points on the edge are inside.
    bool Contains(Vector2 point) const;
    Rect Bounds() const;
    // True when the shapes share some area; shapes that only touch do not overlap.
    static bool Overlap(const Shape2D& a, const Shape2D& b);
};

}  // namespace engine
