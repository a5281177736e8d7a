#pragma once

#include <vector>

#include "app/frontend/DrawList.h"
#include "engine/core/Math.h"

namespace frontend {

using Polygon = std::vector<engine::Vector2>;

// Convex outlines and their partial fills as plain polygons, so any renderer that draws
// triangles can draw a RectShape.
class ShapeGeometry {
  public:
    // Counter-clockwise outline; each corner gets `segmentsPerCorner` + 1 points, so two
    // outlines of one segment count pair up point by point.
    static Polygon RoundedRect(engine::Rect rect, float radius, int segmentsPerCorner);
    // The parts of a convex shape within rect that a fill shows (all of it for Full).
    static std::vector<Polygon> Filled(const Polygon& shape, engine::Rect rect, const ShapeFill& fill);
    // Grown outwards by distance, point for point (repeated points allowed).
    static Polygon Inflated(const Polygon& convex, float distance);
    static Polygon Rotated(const Polygon& polygon, engine::Vector2 centre, float degrees);
    // The part of polygon left of the line through point along direction.
    static Polygon ClipLeftOf(const Polygon& polygon, engine::Vector2 point, engine::Vector2 direction);
    static float Area(const Polygon& polygon);
    static int SegmentsForRadius(float radiusPixels);

  private:
    static std::vector<Polygon> Bar(const Polygon& shape, engine::Rect rect, const ShapeFill& fill);
    static std::vector<Polygon> Pie(const Polygon& shape, engine::Rect rect, const ShapeFill& fill);
};

}  // namespace frontend
