/*
 * Checks two transform helpers by comparing world positions, not the local values they write. Each
 * test starts from a moved, turned or scaled object, calls the helper and compares the result with
 * zero or with corners taken beforehand. Positions are compared with a tolerance because they pass
 * through float rotation and scaling.
 */
#include "foundations/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

TEST(ExtensionMethods, ResetTransformationZeroesTheWorldPositionUnderAMovedParent) {
    test::TestWorld world;
    engine::GameObject* parent = world.Object("Parent");
    // A local position of zero would leave the child at (3, -2, 1), so only a reset in world space
    // passes.
    parent->transform().SetLocalPosition({3, -2, 1});
    parent->transform().SetLocalEulerZ(90);
    parent->transform().SetLocalScale({2, 2, 1});
    engine::GameObject* child = world.Object("Child", parent);
    child->transform().SetLocalPosition({1, 1, 0});
    child->transform().SetLocalEulerZ(30);
    child->transform().SetLocalScale({0.5f, 3, 1});

    ExtensionMethods::ResetTransformation(child->transform());

    engine::Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_EQ(child->transform().localEulerZ(), 0);
    EXPECT_EQ(child->transform().localScale(), (engine::Vector3{1, 1, 1}));
}

}  // namespace

namespace {

// The corners on screen stay put for any new pivot, scale and rotation.
TEST(ExtensionMethods, SetPivotKeepsTheRectangleOnScreen) {
    struct Case {
        engine::Vector2 from, to;
        float scale, rotation;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, 1, 0}, {{0, 0}, {1, 1}, 2, 0}, {{0.5f, 0.5f}, {1, 0}, 1.5f, 30}};
    // In the first case the pivot goes from the centre of a 200 by 100 box to its lower left, so
    // the pivot point itself must move by (-100, -50) for the corners to stay.
    for (const Case& c : cases) {
        test::TestWorld world;
        auto* canvas = engine::RectTransform::Create("Canvas");
        canvas->SetSizeDelta({1000, 1000});
        auto* rect = engine::RectTransform::Create("Box", &canvas->gameObject());
        rect->SetPivot(c.from);
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({40, -30});
        rect->transform().SetLocalScale({c.scale, c.scale, 1});
        rect->transform().SetLocalEulerZ(c.rotation);
        auto before = rect->GetWorldCorners();

        ExtensionMethods::SetPivot(rect, c.to);

        EXPECT_EQ(rect->pivot(), c.to);
        auto after = rect->GetWorldCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-3) << "corner " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 1e-3) << "corner " << i;
        }
    }
    // A null rectangle must be accepted without a crash.
    ExtensionMethods::SetPivot(nullptr, {0, 0});
}

}  // namespace
