/*
 * Plays pointer events into a world with a camera, one box and the touch manager, then looks at
 * what each finger holds and where the box ends up. World points are turned into screen points
 * first, so the tests can say where a finger lands in world terms. A press over the box stores it
 * in the slot of that finger's id, a move carries it along, and a release clears the slot and
 * pushes the body. The last test checks the 3D raycast by itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics3D.h"
#include "services/TouchSystemManager.h"
#include "support/TestWorld.h"

// Two-finger drag of 3D-collider objects and the fling on release.
namespace {

class TouchSystemManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    engine::Camera* camera = nullptr;
    engine::GameObject* box = nullptr;
    engine::Rigidbody* body = nullptr;
    TouchSystemManager* touch = nullptr;

    void SetUp() override {
        engine::GameObject* eye = world.Object("Main Camera");
        eye->SetTag("MainCamera");
        // The camera stands ten units before the z = 0 plane on which the box starts, so a smaller
        // z means nearer to the camera.
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        box = world.Object("Box");
        box->transform().SetPosition({1, 1, 0});
        box->AddComponent<engine::BoxCollider>();
        body = box->AddComponent<engine::Rigidbody>();
        touch = world.Object("Touch")->AddComponent<TouchSystemManager>();
        world.Frames(1);
    }

    engine::Vector2 OnScreen(engine::Vector3 worldPoint) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(worldPoint);
        return {p.x, p.y};
    }
    // Queues all the events before running a single frame, so the manager meets them together as
    // touches of the same frame.
    void Touches(std::vector<engine::PointerEvent> events) {
        for (const engine::PointerEvent& e : events) engine::Input::QueuePointer(e);
        world.Frames(1);
    }
};

TEST_F(TouchSystemManagerTest, AFingerGrabsDragsAndFlingsTheObjectToTheRight) {
    engine::LogCapture log;
    Touches({{engine::PointerPhase::Down, OnScreen({1, 1, 0}), 0}});
    EXPECT_TRUE(log.Contains("Obj Touched!!"));
    EXPECT_EQ(touch->touchedObj[0].get(), box);
    Touches({{engine::PointerPhase::Move, OnScreen({-2, 3, 0}), 0}});
    EXPECT_NEAR(box->transform().position().x, -2, 1e-3);
    EXPECT_NEAR(box->transform().position().y, 3, 1e-3);
    // Dragging also lifts the box out of its plane: x and y follow the finger, while z goes from 0
    // to -4, towards the camera at -10.
    EXPECT_NEAR(box->transform().position().z, -4, 1e-3);
    Touches({{engine::PointerPhase::Up, OnScreen({-2, 3, 0}), 0}});
    EXPECT_TRUE(log.Contains("Obj Released!!"));
    EXPECT_FALSE(touch->touchedObj[0]);
    // The push shows up in the velocity after one more frame. Speed gained is force / mass * time,
    // so a frame of 0.02 s would give 50 / 1 * 0.02 = 1.
    world.Frames(1);
    const float dt = static_cast<float>(engine::Time::deltaTime);
    EXPECT_NEAR(body->velocity.x, 50 * dt, 1e-3) << "force 50 along the world's right, mass 1, one frame";
    EXPECT_FLOAT_EQ(body->velocity.y, 0);
    EXPECT_FLOAT_EQ(body->velocity.z, 0);
}

TEST_F(TouchSystemManagerTest, AThirdTouchAndAFingerIdPastOneTouchNothing) {
    const engine::Vector2 empty = OnScreen({-3, -3, 0});
    const engine::Vector2 onBox = OnScreen({1, 1, 0});
    // Fingers 0 and 1 press empty space and use up the two handled touches, so the third one grabs
    // nothing although it lies on the box.
    Touches({{engine::PointerPhase::Down, empty, 0},
             {engine::PointerPhase::Down, empty, 1},
             {engine::PointerPhase::Down, onBox, 2}});
    EXPECT_FALSE(touch->touchedObj[0]);
    EXPECT_FALSE(touch->touchedObj[1]) << "the third touch is not handled";
    engine::LogCapture log;
    Touches({{engine::PointerPhase::Down, onBox, 2}});
    EXPECT_FALSE(touch->touchedObj[0]);
    EXPECT_FALSE(touch->touchedObj[1]);
    Touches({{engine::PointerPhase::Up, onBox, 2}});
    // "Obj" begins both the grab and the release message, so one search rules out either. The z
    // check below rules out a drag, which would have left the box at -4.
    EXPECT_FALSE(log.Contains("Obj")) << "finger 2 grabs, drags and releases nothing";
    EXPECT_NEAR(box->transform().position().z, 0, 1e-3);
}

TEST_F(TouchSystemManagerTest, ATouchOnEmptySpaceStillDragsWhatItsFingerHolds) {
    Touches({{engine::PointerPhase::Down, OnScreen({-3, 2, 0}), 0},
             {engine::PointerPhase::Down, OnScreen({1, 1, 0}), 1}});
    EXPECT_FALSE(touch->touchedObj[0]);
    EXPECT_EQ(touch->touchedObj[1].get(), box);
    // Finger 0 presses empty space again in the frame in which finger 1 moves; the miss must not
    // stop the drag of the box in slot 1.
    Touches({{engine::PointerPhase::Down, OnScreen({-3, 2, 0}), 0},
             {engine::PointerPhase::Move, OnScreen({3, -2, 0}), 1}});
    EXPECT_FALSE(touch->touchedObj[0]);
    EXPECT_NEAR(box->transform().position().x, 3, 1e-3);
    EXPECT_NEAR(box->transform().position().y, -2, 1e-3);
}

TEST(Physics3DTest, TheRayHitsTheNearestActiveBoxWithinItsLength) {
    test::TestWorld world;
    auto place = [&world](const char* name, engine::Vector3 at) {
        engine::GameObject* o = world.Object(name);
        o->transform().SetPosition(at);
        return o->AddComponent<engine::BoxCollider>();
    };
    engine::BoxCollider* near = place("Near", {0, 0, 5});
    engine::BoxCollider* far = place("Far", {0, 0, 9});
    engine::RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units. The box centred at z
    // = 5 has its front face half a unit earlier, at 4.5.
    ASSERT_TRUE(engine::Physics3D::Raycast({0, 0, 0}, {0, 0, 2}, 20, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    near->gameObject().SetActive(false);
    ASSERT_TRUE(engine::Physics3D::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, far);
    // The far box is centred at 9 and its face lies at 8.5, just out of reach of a ray of length
    // 8.
    EXPECT_FALSE(engine::Physics3D::Raycast({0, 0, 0}, {0, 0, 1}, 8, hit)) << "beyond the ray's length";
    EXPECT_FALSE(engine::Physics3D::Raycast({2, 0, 0}, {0, 0, 1}, 20, hit)) << "beside the boxes";
}

}  // namespace
