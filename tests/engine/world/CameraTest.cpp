/*
 * Checks an orthographic camera's conversions between screen pixels and world units, and how the
 * main camera is chosen. The conversion tests run on a tall and a wide screen with the same
 * off-centre camera, so a mistake in aspect or position shows up. A screen point's z is its
 * distance in front of the camera, not a world depth.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/world/Camera.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

struct ScreenCase {
    int width, height;
};

class CameraConversions : public ::testing::TestWithParam<ScreenCase> {
  protected:
    test::TestWorld world;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::Screen::SetResolution(GetParam().width, GetParam().height);
        auto* object = engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetLocalPosition({3, -2, -10});
        camera = object->AddComponent<engine::Camera>();
        // This is half the view's height, so with the camera at y -2 the view runs from -6 to 2 on
        // either screen.
        camera->orthographicSize = 4;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_P(CameraConversions, CornersAndCentreMapToTheView) {
    float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    // The width follows the aspect: 4 x 1080 / 1920 = 2.25 on the tall screen, and 4 x 2048 / 1536
    // = 5.33 on the wide one.
    float halfWidth = 4 * w / h;
    // The camera stands at z -10, so a distance of 10 lands on world z 0.
    ExpectNear(camera->ScreenToWorldPoint({w / 2, h / 2, 10}), {3, -2, 0}, 1e-4f);
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {3 - halfWidth, -6, 0}, 1e-4f);
    ExpectNear(camera->ScreenToWorldPoint({w, h, 10}), {3 + halfWidth, 2, 0}, 1e-4f);
    // World z -1 is 9 in front of the camera. The tolerance is wider here because the result is in
    // pixels, with 240 to a unit on the tall screen.
    ExpectNear(camera->WorldToScreenPoint({3, 2, -1}), {w / 2, h, 9}, 1e-2f);
    EXPECT_FLOAT_EQ(camera->ViewRect().width, 2 * halfWidth);
}

TEST_P(CameraConversions, RoundTripsBothWays) {
    // Some of these points lie outside the view, such as y -9 below its lower edge at -6, so
    // conversions must not clamp to the screen.
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{-7.5f, 3.25f, 1}, Vector3{12, -9, -0.3f}})
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world, 1e-4f);
    for (Vector3 screen : {Vector3{0, 0, 10}, Vector3{123, 456, 5}, Vector3{2000, 10, 1}})
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraConversions,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{2048, 1536}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // "x" between the sizes.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    test::TestWorld world;
    auto* untagged = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), nullptr);
    auto* first = engine::GameObject::Create("A");
    first->SetTag("MainCamera");
    auto* a = first->AddComponent<engine::Camera>();
    auto* second = engine::GameObject::Create("B");
    second->SetTag("MainCamera");
    auto* b = second->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), b);
    second->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // Disabled cameras and those on inactive objects stay in the list; they are only passed over
    // when the main one is chosen.
    EXPECT_EQ(engine::Camera::allCameras().size(), 3u);
    EXPECT_NE(untagged, nullptr);
}

}  // namespace
