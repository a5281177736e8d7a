/*
 * Builds the outline of a rounded rectangle and cuts from it the convex parts that a partial fill
 * shows. An outline from RoundedRect can be grown or turned, and Filled passes it either to a
 * single straight cut for bars or to pairs of cuts for pies, all made by ClipLeftOf. Nothing is
 * kept between calls. Angles are in degrees from the x axis towards the y axis, and a positive
 * area means the points run round in that same direction.
 */
#include "app/frontend/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {
using engine::Vector2;

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

Vector2 Direction(float degrees) {
    return {std::cos(degrees * engine::kDeg2Rad), std::sin(degrees * engine::kDeg2Rad)};
}

// Centre and start angle of a pie, and the angle its full sweep covers.
struct PieFrame {
    Vector2 centre;
    float startDegrees;
    float spanDegrees;
};

PieFrame FrameOf(engine::Rect r, const ShapeFill& fill) {
    // Wraps any origin into 0 to 3, negative ones too: -1 % 4 is -1 in C++, and (-1 + 4) % 4 gives
    // 3.
    int o = ((fill.origin % 4) + 4) % 4;
    if (fill.method == FillMethod::Radial90) {
        // Each low angle opens the quarter turn that faces into the rect from its corner: corner
        // 1, at (x, yMax), covers -90 to 0 degrees.
        static const float lowDegrees[] = {0, -90, 180, 90};
        const Vector2 corners[] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        return {corners[o], lowDegrees[o], 90};
    }
    if (fill.method == FillMethod::Radial180) {
        static const float lowDegrees[] = {0, -90, 180, 90};
        Vector2 c = r.center();
        const Vector2 edges[] = {{c.x, r.y}, {r.x, c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
        return {edges[o], lowDegrees[o], 180};
    }
    static const float startDegrees[] = {-90, 0, 90, 180};
    return {r.center(), startDegrees[o], 360};
}
}  // namespace

Polygon ShapeGeometry::RoundedRect(engine::Rect r, float radius, int segmentsPerCorner) {
    // A corner can take at most half the shorter side, or neighbouring arcs would cross: a 100 by
    // 40 rect asked for 30 gets 20. Width and height must not be negative, since clamp needs its
    // upper bound at or above zero.
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
    int segments = std::max(1, segmentsPerCorner);
    const Vector2 centres[] = {{r.xMax() - radius, r.y + radius},
                               {r.xMax() - radius, r.yMax() - radius},
                               {r.x + radius, r.yMax() - radius},
                               {r.x + radius, r.y + radius}};
    Polygon out;
    out.reserve(4 * (segments + 1));
    for (int corner = 0; corner < 4; ++corner) {
        float from = -90.f + 90.f * static_cast<float>(corner);
        // Both ends of the arc are included, so the straight sides arise between one corner's last
        // point and the next one's first. With radius 0 all points of a corner coincide, which
        // Inflated has to cope with.
        for (int i = 0; i <= segments; ++i) {
            float degrees = from + 90.f * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back(centres[corner] + Direction(degrees) * radius);
        }
    }
    return out;
}

Polygon ShapeGeometry::ClipLeftOf(const Polygon& polygon, Vector2 point, Vector2 direction) {
    Polygon out;
    size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        // The signs tell the side, with points on the line counted as inside. Direction need not
        // have unit length, as its length cancels in the ratio below.
        float da = Cross(direction, a - point), db = Cross(direction, b - point);
        if (da >= 0) out.push_back(a);
        // The signs differ here, so da - db is not zero. With da = 3 and db = -1 the new point
        // lies 3/4 of the way from a to b. When da is 0 and db negative, a is added twice, so
        // results may hold repeated points.
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

std::vector<Polygon> ShapeGeometry::Filled(const Polygon& shape, engine::Rect rect, const ShapeFill& fill) {
    // Full is tested before the amount, so a Full shape shows whole even when its amount is 0.
    if (fill.method == FillMethod::Full || fill.amount >= 1) return {shape};
    if (fill.amount <= 0) return {};
    if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical)
        return Bar(shape, rect, fill);
    return Pie(shape, rect, fill);
}

std::vector<Polygon> ShapeGeometry::Bar(const Polygon& shape, engine::Rect r, const ShapeFill& fill) {
    bool fromEnd = fill.origin == 1;
    Polygon out;
    if (fill.method == FillMethod::Horizontal) {
        // With x = 10, width 200 and amount 0.25, a fill from the start keeps x up to 60 and one
        // from the end keeps x from 160. Reversing the cut's direction swaps the side that is
        // kept.
        float x = fromEnd ? r.xMax() - fill.amount * r.width : r.x + fill.amount * r.width;
        out = ClipLeftOf(shape, {x, 0}, fromEnd ? Vector2{0, -1} : Vector2{0, 1});
    } else {
        float y = fromEnd ? r.yMax() - fill.amount * r.height : r.y + fill.amount * r.height;
        out = ClipLeftOf(shape, {0, y}, fromEnd ? Vector2{1, 0} : Vector2{-1, 0});
    }
    if (out.size() < 3) return {};
    return {out};
}

// The sweep is cut into wedges of at most 90 degrees; each is the meeting of two half-planes.
std::vector<Polygon> ShapeGeometry::Pie(const Polygon& shape, engine::Rect r, const ShapeFill& fill) {
    PieFrame frame = FrameOf(r, fill);
    float sweep = fill.amount * frame.spanDegrees;
    float start = frame.startDegrees;
    // A clockwise quarter or half fill starts at the high end of its span: low angle 0, span 90
    // and amount 0.25 give a wedge from 67.5 to 90. A full circle ends where it starts, so it
    // needs no such shift.
    if (fill.method != FillMethod::Radial360 && fill.clockwise) start += frame.spanDegrees;
    if (fill.clockwise) start -= sweep;
    std::vector<Polygon> out;
    // A sweep of 225 degrees becomes wedges of 90, 90 and 45. Two half-planes can't meet in a
    // wedge wider than 180 degrees, hence the split; the small tolerance keeps rounding from
    // adding a sliver at the end.
    for (float done = 0; done < sweep - 1e-4f;) {
        float step = std::min(90.f, sweep - done);
        float a0 = start + done, a1 = a0 + step;
        Polygon piece = ClipLeftOf(shape, frame.centre, Direction(a0));
        // The reversed direction keeps the side before a1, while the first cut kept the side after
        // a0.
        piece = ClipLeftOf(piece, frame.centre, Direction(a1) * -1.f);
        if (piece.size() >= 3) out.push_back(std::move(piece));
        done += step;
    }
    return out;
}

Polygon ShapeGeometry::Inflated(const Polygon& convex, float distance) {
    size_t n = convex.size();
    if (n < 3) return convex;
    // Makes the edge normals point outwards whichever way round the points run.
    float orientation = Area(convex) >= 0 ? 1.f : -1.f;
    auto outward = [&](Vector2 a, Vector2 b) {
        Vector2 e = b - a;
        float length = e.Magnitude();
        return Vector2{e.y, -e.x} * (orientation / length);
    };
    // Looks past repeated points for a real neighbour, since an edge of zero length has no normal.
    // Points that coincide find the same neighbours and so move together.
    auto distinct = [&](size_t i, bool forward) {
        for (size_t k = 1; k < n; ++k) {
            size_t j = forward ? (i + k) % n : (i + n - k) % n;
            if ((convex[j] - convex[i]).Magnitude() > 1e-4f) return convex[j];
        }
        return convex[i];
    };
    Polygon out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = distinct(i, false), next = distinct(i, true);
        Vector2 n1 = outward(prev, convex[i]), n2 = outward(convex[i], next);
        float denominator = 1 + n1.x * n2.x + n1.y * n2.y;
        // Moves the corner to where its two shifted edges meet. At a right angle the normals' dot
        // product is 0, so the corner moves by distance along both. Where the edges nearly double
        // back the divisor nears 0 and the corner would shoot away, so it stays put.
        out.push_back(denominator < 1e-3f ? convex[i] : convex[i] + (n1 + n2) * (distance / denominator));
    }
    return out;
}

Polygon ShapeGeometry::Rotated(const Polygon& polygon, Vector2 centre, float degrees) {
    if (degrees == 0) return polygon;
    Vector2 axis = Direction(degrees);
    Polygon out;
    out.reserve(polygon.size());
    for (Vector2 p : polygon) {
        Vector2 d = p - centre;
        out.push_back(centre + Vector2{d.x * axis.x - d.y * axis.y, d.x * axis.y + d.y * axis.x});
    }
    return out;
}

float ShapeGeometry::Area(const Polygon& polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return twice / 2;
}

int ShapeGeometry::SegmentsForRadius(float radiusPixels) {
    if (radiusPixels <= 0.5f) return 1;
    // Radius 10 gives 7 segments, radius 1 is raised to 3, and from 28 on the count stays at 16.
    return std::clamp(static_cast<int>(radiusPixels / 2) + 2, 3, 16);
}

}  // namespace frontend
