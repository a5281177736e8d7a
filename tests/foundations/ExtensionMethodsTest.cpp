#include "foundations/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

TEST(ExtensionMethods, ResetTransformationZeroesTheWorldPositionUnderAMovedParent) {
    test::TestWorld world;
    engine::GameObject* parent = world.Object("Parent");
    parent->transform().localPosition = {3, -2, 1};
    parent->transform().localEulerZ = 90;
    parent->transform().localScale = {2, 2, 1};
    engine::GameObject* child = world.Object("Child", parent);
    child->transform().localPosition = {1, 1, 0};
    child->transform().localEulerZ = 30;
    child->transform().localScale = {0.5f, 3, 1};

    ExtensionMethods::ResetTransformation(child->transform());

    engine::Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_EQ(child->transform().localEulerZ, 0);
    EXPECT_EQ(child->transform().localScale, (engine::Vector3{1, 1, 1}));
}

}  // namespace
