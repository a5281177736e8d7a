/*
 * Checks how anchors, pivot, anchored position and size delta combine into a rectangle, and that
 * the same rectangle can be reached from its edge offsets, its transform's position or a wanted
 * size. One table of cases serves both directions: from the layout values to the rectangle and
 * offsets, and from the offsets back to the layout values. The other tests reuse single table rows
 * by index, so the order of the table matters.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

void ExpectVec(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// The fields up to sizeDelta are inputs, the rest are results. For "stretched inset" the anchors
// span 400 x 200, and the size delta makes it 380 x 190. The pivot sits at (5, 0), so the left
// edge is 5 - 190 = -185 and the bottom is -95. The offsets measure from the anchors: -185 + 200 =
// 15 on the left, 195 - 200 = -5 on the right.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect inParent;
    Vector2 offsetMin, offsetMax;
};

// The parent is 400 x 200 with its pivot in the middle: its rect is (-200, -100, 400, 200).
const RectCase kCases[] = {
    {"centred",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {-50, -25},
     {50, 25}},
    {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}, {0, 0}},
    {"stretched inset",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {5, 0},
     {-20, -10},
     {-185, -95, 380, 190},
     {15, 5},
     {-5, -5}},
    {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {-190, -80, 50, 60}, {10, 20}, {60, 80}},
    {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 30}, {160, 60, 30, 30}, {-40, -40}, {-10, -10}},
    {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {-40, 30}, {-180, 65, 360, 30}, {20, -35}, {-20, -5}},
    {"off-centre pivot",
     {.5f, .5f},
     {.5f, .5f},
     {.25f, .75f},
     {0, 0},
     {100, 100},
     {-25, -75, 100, 100},
     {-25, -75},
     {75, 25}},
};

class RectLayout : public ::testing::Test {
  protected:
    uitest::UiWorld ui;
    RectTransform* parent = nullptr;

    void SetUp() override {
        parent = RectTransform::Create("Parent", &ui.root->gameObject());
        parent->SetSizeDelta({400, 200});
    }
    RectTransform* Child(const RectCase& c) {
        auto* rt = RectTransform::Create(c.name, &parent->gameObject());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        return rt;
    }
};

TEST_F(RectLayout, RectAndOffsetsFollowAnchorsPivotAndSize) {
    for (const RectCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Child(c);
        ExpectRect(rt->rectInParent(), c.inParent);
        ExpectVec(rt->offsetMin(), c.offsetMin);
        ExpectVec(rt->offsetMax(), c.offsetMax);
        // The transform's origin is the pivot, not the centre. For "top strip" the centre is at y
        // 80 and the pivot 15 above it, at 95, which is also the anchored -5 below the parent's
        // top at 100.
        Vector2 pivotInParent = rt->rectInParent().center() + Vector2{(c.pivot.x - .5f) * c.inParent.width,
                                                                      (c.pivot.y - .5f) * c.inParent.height};
        ExpectVec(rt->transform().localPosition().xy(), pivotInParent);
    }
}

TEST_F(RectLayout, SettingOffsetsRebuildsTheSameRect) {
    for (const RectCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = RectTransform::Create("Copy", &parent->gameObject());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        // Together the two offsets fix both size and position. For "stretched inset" the size
        // delta is -5 - 15 = -20 across, and the anchored x is 15 - 20 / 2 = 5.
        rt->SetOffsetMin(c.offsetMin);
        rt->SetOffsetMax(c.offsetMax);
        ExpectRect(rt->rectInParent(), c.inParent);
        ExpectVec(rt->anchoredPosition(), c.anchoredPosition);
        ExpectVec(rt->sizeDelta(), c.sizeDelta);
    }
}

TEST_F(RectLayout, MovingOneEdgeKeepsTheOther) {
    // Row 1 is the fully stretched case, so offsets count from the parent's own edges: left -200 +
    // 10, right 200 - 30. Resetting the maximum offset then moves the right and top edges back and
    // leaves the other two alone.
    RectTransform* rt = Child(kCases[1]);
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->rectInParent(), {-190, -80, 360, 140});
    rt->SetOffsetMax({0, 0});
    ExpectRect(rt->rectInParent(), {-190, -80, 390, 180});
}

TEST_F(RectLayout, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    RectTransform* rt = RectTransform::Create("Bar", &parent->gameObject());
    rt->SetAnchors({0, .5f}, {1, .5f});
    // The anchors span 400 across, so a width of 100 needs a size delta of 100 - 400 = -300. They
    // do not span any height, so there the size delta equals the size.
    rt->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, 100);
    rt->SetSizeWithCurrentAnchors(engine::Axis::Vertical, 30);
    ExpectVec(rt->size(), {100, 30});
    ExpectVec(rt->sizeDelta(), {-300, 30});
}

TEST_F(RectLayout, PositionWrittenToTheTransformBecomesTheAnchoredPosition) {
    RectTransform* rt = Child(kCases[3]);
    // Row 3 is anchored to the parent's corner at (-200, -100), so local (-150, -50) becomes (50,
    // 50). The depth has no anchored counterpart and has to survive as written.
    rt->transform().SetLocalPosition({-150, -50, 4});
    ExpectVec(rt->anchoredPosition(), {50, 50});
    EXPECT_EQ(rt->transform().localPosition().z, 4);
    // This is the middle of the screen and the parent's pivot, which lies (200, 100) from the
    // anchored corner.
    rt->SetPosition({540, 960, 0});
    ExpectVec(rt->anchoredPosition(), {200, 100});
}

TEST_F(RectLayout, TransformFollowsWhenTheParentResizes) {
    RectTransform* rt = Child(kCases[3]);
    parent->SetSizeDelta({800, 400});
    // The parent's corner is now at (-400, -200). The anchored position stays (10, 20), so it is
    // the local position that has to move, to (-390, -180).
    engine::Canvas::UpdateAll();
    ExpectVec(rt->transform().localPosition().xy(), {-390, -180});
    ExpectVec(rt->anchoredPosition(), {10, 20});
    ExpectRect(rt->screenRect(), {540 - 400 + 10, 960 - 200 + 20, 50, 60});
}

TEST_F(RectLayout, ScreenHitFollowsScaleAndRotation) {
    RectTransform* rt = Child(kCases[0]);
    EXPECT_TRUE(rt->ContainsScreenPoint({540 + 45, 960}));
    // The rectangle is 100 x 50, so it reaches 50 sideways and 25 up. After a quarter turn those
    // swap: 45 to the right now misses and 45 up hits.
    rt->transform().SetLocalEulerZ(90);
    EXPECT_FALSE(rt->ContainsScreenPoint({540 + 45, 960}));
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 960 + 45}));
    // Flattened to no width, the rectangle has no area left, and even its centre is not hit.
    rt->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->ContainsScreenPoint({540, 960}));
}

}  // namespace
