/*
 * Collision geometry for oriented boxes and circles: building them, testing a point, testing a
 * pair and enclosing one in an upright rectangle. Box tests project onto unit axes fixed when the
 * box is built, so sine and cosine are taken once per shape. Overlap picks its test by the two
 * kinds.
 */
#include "engine/world/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Slack for rounding error in world units. Overlap tests shrink by it and Contains grows by it, so
// touching shapes stay apart while edge points count as inside.
constexpr float kEdge = 1e-5f;

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Half the extent of a box projected on a unit axis.
float ProjectedRadius(const Shape2D& box, Vector2 axis) {
    return box.halfSize.x * std::abs(Dot(box.axisX, axis)) + box.halfSize.y * std::abs(Dot(box.axisY, axis));
}

// Two boxes are apart exactly when some side direction of either shows a gap between their
// projections. Boxes of half size 0.5 centred at x = 0 and x = 1 give 1 - 0.5 - 0.5 = 0, which is
// not below -kEdge, so they only touch.
bool BoxesOverlap(const Shape2D& a, const Shape2D& b) {
    Vector2 between = b.center - a.center;
    for (Vector2 axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
        float gap = std::abs(Dot(between, axis)) - ProjectedRadius(a, axis) - ProjectedRadius(b, axis);
        if (gap >= -kEdge) return false;
    }
    return true;
}

// The point of the box closest to p.
Vector2 ClampToBox(const Shape2D& box, Vector2 p) {
    Vector2 d = p - box.center;
    float x = std::clamp(Dot(d, box.axisX), -box.halfSize.x, box.halfSize.x);
    float y = std::clamp(Dot(d, box.axisY), -box.halfSize.y, box.halfSize.y);
    return box.center + box.axisX * x + box.axisY * y;
}

// A circle centre inside the box is its own closest point, so the distance is 0.
bool CircleBoxOverlap(const Shape2D& circle, const Shape2D& box) {
    return Vector2::Distance(ClampToBox(box, circle.center), circle.center) < circle.radius - kEdge;
}
}  // namespace

Shape2D Shape2D::Box(Vector2 center, Vector2 halfSize, float degrees) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    // ClampToBox needs sizes of zero or more: std::clamp is undefined when its lower limit exceeds
    // the upper.
    s.halfSize = {std::abs(halfSize.x), std::abs(halfSize.y)};
    float c = std::cos(degrees * kDeg2Rad), sn = std::sin(degrees * kDeg2Rad);
    s.axisX = {c, sn};
    s.axisY = {-sn, c};
    return s;
}

Shape2D Shape2D::Circle(Vector2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::abs(radius);
    return s;
}

bool Shape2D::Contains(Vector2 point) const {
    Vector2 d = point - center;
    if (kind == Kind::Circle) return d.Magnitude() <= radius + kEdge;
    return std::abs(Dot(d, axisX)) <= halfSize.x + kEdge && std::abs(Dot(d, axisY)) <= halfSize.y + kEdge;
}

Rect Shape2D::Bounds() const {
    if (kind == Kind::Circle) return {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    // A box with half sizes 1 and 1 turned by 45 degrees gives w = h = 0.707 + 0.707, about 1.414.
    float w = ProjectedRadius(*this, {1, 0}), h = ProjectedRadius(*this, {0, 1});
    return {center.x - w, center.y - h, 2 * w, 2 * h};
}

bool Shape2D::Overlap(const Shape2D& a, const Shape2D& b) {
    if (a.kind == Kind::Circle && b.kind == Kind::Circle)
        return Vector2::Distance(a.center, b.center) < a.radius + b.radius - kEdge;
    if (a.kind == Kind::Circle) return CircleBoxOverlap(a, b);
    if (b.kind == Kind::Circle) return CircleBoxOverlap(b, a);
    return BoxesOverlap(a, b);
}

}  // namespace engine
