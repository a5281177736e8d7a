#include "app/frontend/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace frontend {
namespace {

using engine::Rect;
using engine::Vector2;

float TotalArea(const std::vector<Polygon>& parts) {
    float sum = 0;
    for (auto& p : parts) sum += ShapeGeometry::Area(p);
    return sum;
}

// Area-weighted centre of all parts.
Vector2 Centroid(const std::vector<Polygon>& parts) {
    float cx = 0, cy = 0, total = 0;
    for (auto& p : parts) {
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            Polygon tri{p[0], p[i], p[i + 1]};
            float a = ShapeGeometry::Area(tri);
            cx += a * (p[0].x + p[i].x + p[i + 1].x) / 3;
            cy += a * (p[0].y + p[i].y + p[i + 1].y) / 3;
            total += a;
        }
    }
    return {cx / total, cy / total};
}

TEST(ShapeGeometry, RoundedRectHasTheAreaOfItsCorners) {
    Rect r{10, 20, 200, 100};
    EXPECT_NEAR(ShapeGeometry::Area(ShapeGeometry::RoundedRect(r, 0, 4)), 20000, 0.01);
    float expected = 20000 - (4 - 3.14159265f) * 20 * 20;
    EXPECT_NEAR(ShapeGeometry::Area(ShapeGeometry::RoundedRect(r, 20, 12)), expected, 20);
    // A radius beyond half the short side is capped there (a pill).
    float pill = 100 * 100 + 3.14159265f * 50 * 50;
    EXPECT_NEAR(ShapeGeometry::Area(ShapeGeometry::RoundedRect(r, 500, 12)), pill, 60);
}

// Rect centred on the origin, so the sign of the centroid tells which part is filled.
TEST(ShapeGeometry, FillsCoverTheRightShareOnTheRightSide) {
    Rect r{-100, -50, 200, 100};
    Polygon body = ShapeGeometry::RoundedRect(r, 0, 1);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;
        int sideX, sideY;  // expected sign of the centroid, 0 for centred
    };
    const Case cases[] = {
        {FillMethod::Full, 0, true, 0.3f, 1, 0, 0},
        {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, -1, 0},
        {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, 1, 0},
        {FillMethod::Vertical, 0, true, 0.4f, 0.4f, 0, -1},
        {FillMethod::Vertical, 1, true, 0.4f, 0.4f, 0, 1},
        {FillMethod::Horizontal, 0, true, 0, 0, 0, 0},
        {FillMethod::Horizontal, 0, true, 1.5f, 1, 0, 0},
        {FillMethod::Radial360, 2, true, 0.25f, 0.25f, 1, 1},    // from the top, clockwise: top-right
        {FillMethod::Radial360, 2, false, 0.25f, 0.25f, -1, 1},  // counter-clockwise: top-left
        {FillMethod::Radial360, 0, true, 0.5f, 0.5f, -1, 0},     // from the bottom, clockwise: left half
        {FillMethod::Radial360, 1, false, 0.5f, 0.5f, 0, 1},     // from the right, anticlockwise: top half
        {FillMethod::Radial360, 3, true, 0.75f, 0.75f, 1, 1},    // from the left, all but bottom-left
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f, -1, 0},
        {FillMethod::Radial90, 0, true, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " clockwise " << c.clockwise << " amount " << c.amount);
        auto parts = ShapeGeometry::Filled(body, r, {c.method, c.amount, c.origin, c.clockwise});
        float area = TotalArea(parts);
        EXPECT_NEAR(area / 20000, c.share, 0.002);
        if (area <= 0) continue;
        Vector2 centre = Centroid(parts);
        auto sign = [](float v) { return std::abs(v) < 0.5f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(centre.x), c.sideX);
        EXPECT_EQ(sign(centre.y), c.sideY);
    }
}

TEST(ShapeGeometry, CornerAndEdgePiesSweepFromTheirOrigin) {
    Rect square{0, 0, 100, 100};
    Polygon body = ShapeGeometry::RoundedRect(square, 0, 1);
    // About the bottom-left corner, a third of 90 degrees counter-clockwise hugs the bottom edge.
    auto low = ShapeGeometry::Filled(body, square, {FillMethod::Radial90, 1.f / 3, 0, false});
    Vector2 c = Centroid(low);
    EXPECT_GT(c.x, c.y);
    auto high = ShapeGeometry::Filled(body, square, {FillMethod::Radial90, 1.f / 3, 0, true});
    c = Centroid(high);
    EXPECT_LT(c.x, c.y);
    // Half of a pie about the bottom edge's middle splits the square down the middle.
    auto half = ShapeGeometry::Filled(body, square, {FillMethod::Radial180, 0.5f, 0, false});
    EXPECT_NEAR(TotalArea(half), 5000, 1);
    EXPECT_GT(Centroid(half).x, 50);
}

TEST(ShapeGeometry, InflateAndRotateKeepTheShape) {
    Polygon square = ShapeGeometry::RoundedRect({0, 0, 10, 10}, 0, 2);
    EXPECT_NEAR(ShapeGeometry::Area(ShapeGeometry::Inflated(square, 1)), 144, 0.01);
    EXPECT_NEAR(ShapeGeometry::Area(ShapeGeometry::Inflated(square, -1)), 64, 0.01);
    Polygon turned = ShapeGeometry::Rotated(square, {5, 5}, 90);
    EXPECT_NEAR(ShapeGeometry::Area(turned), 100, 0.01);
    // (10, 0) turns a quarter counter-clockwise about the centre to (10, 10).
    bool found = false;
    for (Vector2 p : turned) found = found || (std::abs(p.x - 10) < 1e-3f && std::abs(p.y - 10) < 1e-3f);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace frontend
