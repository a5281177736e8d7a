/*
 * Checks how pointer input reaches objects with colliders, and how scripted gestures imitate that
 * input. Targets carry a handler that logs each mouse call with its frame number. Tests queue
 * presses, moves and releases, or ask for a tap or drag, then run frames and compare the log. The
 * object that took the press stays the receiver until release, wherever the pointer goes
 * meanwhile, so the order and frame of each entry matter.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/ColliderPointer.h"
#include "engine/world/IMouseHandler.h"
#include "engine/world/LayerMask.h"
#include "engine/world/Physics2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldGestures.h"
#include "tests/engine/world/WorldTestScene.h"

namespace {

using engine::Vector2;
using Lines = std::vector<std::string>;

// Writes each mouse call to a shared log with its own prefix, so one list shows both which object
// was called and in what order.
struct MouseLog : engine::Component, engine::IMouseHandler {
    worldtest::CallLog* log;
    std::string id;
    MouseLog(worldtest::CallLog* l, std::string i) : log(l), id(std::move(i)) {}
    void OnMouseDown() override { log->Add(id + "down"); }
    void OnMouseDrag() override { log->Add(id + "drag"); }
    void OnMouseUp() override { log->Add(id + "up"); }
    void OnMouseUpAsButton() override { log->Add(id + "button"); }
};

// The collider keeps its default size around the given point. An empty name leaves out the prefix,
// which suits tests with a single target.
engine::GameObject* MakeTarget(const std::string& name, Vector2 at, float z, worldtest::CallLog* log) {
    auto* object = engine::GameObject::Create(name);
    object->transform().SetLocalPosition({at.x, at.y, z});
    object->AddComponent<engine::BoxCollider2D>();
    object->AddComponent<MouseLog>(log, name.empty() ? "" : name + ".");
    return object;
}

// One pointer phase (or none) per frame, each at a world point.
struct Step {
    enum { None, Down, Move, Up } phase;
    Vector2 at;
};

struct GestureCase {
    std::string name;
    std::vector<Step> steps;
    Lines expected;
};

class ColliderPointerGestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(ColliderPointerGestures, DeliverPressDragAndRelease) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    MakeTarget("", {0, 0}, 0, &log);
    // Each step queues at most one event and then runs one frame, so the first step is frame 1 and
    // the numbers in the expected lines count steps.
    for (const Step& step : GetParam().steps) {
        if (step.phase == Step::Down) worldtest::Press(step.at);
        if (step.phase == Step::Move) worldtest::MoveTo(step.at);
        if (step.phase == Step::Up) worldtest::Release(step.at);
        world.Frames(1);
    }
    // Two more frames show that nothing is still sent once the steps are over.
    world.Frames(2);
    EXPECT_EQ(log.lines, GetParam().expected);
}

// kOn lies off the target's centre but inside its box, and kOff is clear of it.
const Vector2 kOn{0.2f, -0.3f}, kOff{3, 3};

// In the held case the press is frame 1, and frames 2 to 4 each give a drag, whether or not the
// pointer moved and even when it is off the target. The release in frame 5 gives no drag, but
// button and then up, because it is over the target again. A release elsewhere gives only up. A
// press that began elsewhere gives the target nothing, even when the pointer is later released on
// it.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ColliderPointerGestures,
    ::testing::Values(
        GestureCase{
            "TapGivesButtonBeforeUp", {{Step::Down, kOn}, {Step::Up, kOn}}, {"down@1", "button@2", "up@2"}},
        GestureCase{
            "HeldFramesEachDrag",
            {{Step::Down, kOn}, {Step::None, {}}, {Step::Move, kOff}, {Step::None, {}}, {Step::Up, kOn}},
            {"down@1", "drag@2", "drag@3", "drag@4", "button@5", "up@5"}},
        GestureCase{"ReleaseElsewhereGivesNoButton",
                    {{Step::Down, kOn}, {Step::Move, kOff}, {Step::Up, kOff}},
                    {"down@1", "drag@2", "up@3"}},
        GestureCase{
            "PressElsewhereThenReleaseOnIt", {{Step::Down, kOff}, {Step::Move, kOn}, {Step::Up, kOn}}, {}},
        GestureCase{"UpWithoutPressIsIgnored",
                    {{Step::Up, kOn}, {Step::Down, kOn}, {Step::Up, kOn}},
                    {"down@2", "button@3", "up@3"}}),
    [](const auto& info) { return info.param.name; });

TEST(ColliderPointer, PressAndReleaseInOneFrame) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    MakeTarget("", {0, 0}, 0, &log);
    worldtest::Press(kOn);
    worldtest::Release(kOn);
    world.Frames(2);
    // Both events are handled in the frame they share, in the order queued, and no drag comes
    // between them.
    EXPECT_EQ(log.lines, (Lines{"down@1", "button@1", "up@1"}));
}

TEST(ColliderPointer, PicksNearestDepthThenHigherSortingOrder) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    MakeTarget("back", {0, 0}, 0, &log);
    MakeTarget("front", {0.3f, 0}, -1, &log);
    auto* low = MakeTarget("low", {5, 0}, 0, &log);
    auto* high = MakeTarget("high", {5.3f, 0}, 0, &log);
    // Both objects are at depth 0, so the sorting order decides between them, and the higher one
    // wins.
    low->AddComponent<engine::SpriteRenderer>()->sortingOrder = 1;
    high->AddComponent<engine::SpriteRenderer>()->sortingOrder = 7;
    // This target is the nearest of all and lies under the second press, so only its layer keeps
    // it from being picked.
    auto* ignored = MakeTarget("ignored", {5.1f, 0}, -5, &log);
    ignored->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));

    // The point at 0.2 is inside both "back" and "front", which differ in depth. The one at 5.2 is
    // inside "low", "high" and "ignored".
    for (Vector2 at : {Vector2{0.2f, 0}, Vector2{5.2f, 0}}) {
        worldtest::Press(at);
        worldtest::Release(at);
        world.Frames(1);
    }
    EXPECT_EQ(log.lines, (Lines{"front.down@1", "front.button@1", "front.up@1", "high.down@2",
                                "high.button@2", "high.up@2"}));
}

TEST(ColliderPointer, DisabledInactiveAndUnqueriedTriggerCollidersAreNotHit) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    // The three excluded targets are stacked nearer than "on", so any of them would take the press
    // if it still counted.
    MakeTarget("off", {0, 0}, -1, &log)->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    MakeTarget("hidden", {0, 0}, -2, &log)->SetActive(false);
    MakeTarget("trigger", {0, 0}, -3, &log)->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
    engine::Physics2D::queriesHitTriggers = false;
    MakeTarget("on", {0, 0}, 0, &log);
    worldtest::Press({0, 0});
    world.Frames(1);
    EXPECT_EQ(log.lines, (Lines{"on.down@1"}));
    // No release was queued, so the pressed collider is still held after the frame.
    EXPECT_EQ(engine::ColliderPointer::pressed()->gameObject().name(), "on");
}

TEST(ColliderPointer, PressedObjectDestroyedWhileHeldGetsNothingMore) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    auto* target = MakeTarget("", {0, 0}, 0, &log);
    worldtest::Press({0, 0});
    world.Frames(2);
    // The target had its press in frame 1 and a drag in frame 2. Once destroyed it gets neither
    // the drag of frame 3 nor the release of frame 4, and the held pointer is dropped with it.
    engine::GameObject::Destroy(target);
    world.Frames(1);
    worldtest::Release({0, 0});
    world.Frames(1);
    EXPECT_EQ(log.lines, (Lines{"down@1", "drag@2"}));
    EXPECT_EQ(engine::ColliderPointer::pressed(), nullptr);
}

TEST(ColliderPointer, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    test::TestWorld world;
    engine::LogCapture capture;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    struct Throws : engine::Component, engine::IMouseHandler {
        void OnMouseDown() override { throw std::runtime_error("broken press"); }
    };
    auto* target = engine::GameObject::Create("Car");
    target->AddComponent<engine::BoxCollider2D>();
    // Added ahead of the logging handler, so the exception comes first and would silence the other
    // if the calls shared one try block.
    target->AddComponent<Throws>();
    target->AddComponent<MouseLog>(&log, "");
    worldtest::Press({0, 0});
    worldtest::Release({0, 0});
    world.Frames(1);
    // One failed press call does not cancel the press: the same object still gets its button and
    // up.
    EXPECT_EQ(log.lines, (Lines{"down@1", "button@1", "up@1"}));
    EXPECT_TRUE(capture.Contains("OnMouseDown on 'Car' failed: broken press"));
}

// Follows the pointer while dragged, as a dragged vehicle does.
struct Follower : engine::Component, engine::IMouseHandler {
    std::vector<Vector2> seen;
    void OnMouseDrag() override {
        Vector2 p = engine::Input::mousePosition();
        // The mouse position is in pixels and has to be converted. Only x and y of the result are
        // used, and the object is kept at depth 0.
        Vector2 world = engine::Camera::main()->ScreenToWorldPoint({p.x, p.y, 10}).xy();
        transform().SetLocalPosition({world.x, world.y, 0});
        seen.push_back(world);
    }
};

TEST(WorldGestures, TapByPathPressesAndReleasesOverTwoFrames) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    auto* board = engine::GameObject::Create("Board");
    auto* car = MakeTarget("Car", {1, 2}, 0, &log);
    car->SetParent(board);
    // The object is found by its path through the parents, and the pointer goes to its place in
    // the world.
    ASSERT_TRUE(engine::WorldGestures::Tap("Board/Car"));
    // The gesture counts as running from the moment it is asked for, before any frame has passed.
    EXPECT_TRUE(engine::WorldGestures::busy());
    world.Frames(3);
    EXPECT_EQ(log.lines, (Lines{"Car.down@1", "Car.button@2", "Car.up@2"}));
    EXPECT_FALSE(engine::WorldGestures::busy());
}

TEST(WorldGestures, DragMovesThroughEveryFrameToTheTarget) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    auto* car = MakeTarget("Car", {-1, 0}, 0, &log);
    auto* follower = car->AddComponent<Follower>();
    // Three moves from (-1, 0) to (2, 1) put the pointer at x 0, 1 and 2 in frames 2 to 4, after
    // the press in frame 1.
    ASSERT_TRUE(engine::WorldGestures::Drag("Car", {2, 1, 0}, 3));
    // A tap asked for meanwhile waits for the drag to finish.
    MakeTarget("Other", {-3, -3}, 0, &log);
    ASSERT_TRUE(engine::WorldGestures::Tap("Other"));
    world.Frames(8);
    // The follower keeps the car under the pointer, so the release in frame 5 also counts as a
    // button. The waiting tap then takes frames 6 and 7.
    EXPECT_EQ(log.lines, (Lines{"Car.down@1", "Car.drag@2", "Car.drag@3", "Car.drag@4", "Car.button@5",
                                "Car.up@5", "Other.down@6", "Other.button@7", "Other.up@7"}));
    ASSERT_EQ(follower->seen.size(), 3u);
    EXPECT_NEAR(follower->seen[0].x, 0, 1e-3);
    EXPECT_NEAR(follower->seen[2].x, 2, 1e-3);
    EXPECT_NEAR(follower->seen[2].y, 1, 1e-3);
}

TEST(WorldGestures, GestureAskedDuringAFrameStartsInTheNext) {
    test::TestWorld world;
    worldtest::CallLog log;
    worldtest::MakeCamera();
    MakeTarget("Car", {0, 0}, 0, &log);
    struct Tapper : engine::Component {
        void Update() override {
            // Asked for in the middle of frame 2, the tap presses in frame 3 and releases in frame
            // 4, so a script never sees its own request acted on in the same frame.
            if (engine::Time::frameCount == 2) engine::WorldGestures::Tap("Car");
        }
    };
    engine::GameObject::Create("Script")->AddComponent<Tapper>();
    world.Frames(5);
    EXPECT_EQ(log.lines, (Lines{"Car.down@3", "Car.button@4", "Car.up@4"}));
}

TEST(WorldGestures, RefusedWithoutObjectOrCamera) {
    test::TestWorld world;
    engine::LogCapture capture;
    worldtest::CallLog log;
    MakeTarget("Car", {0, 0}, 0, &log);
    // The object exists, but without a camera its place cannot be turned into a screen point, so
    // the call returns false and logs why.
    EXPECT_FALSE(engine::WorldGestures::Tap("Car"));
    EXPECT_TRUE(capture.Contains("no main camera"));
    worldtest::MakeCamera();
    EXPECT_FALSE(engine::WorldGestures::DragTo("Car", "Nowhere"));
    EXPECT_TRUE(capture.Contains("'Nowhere'"));
    // A refused gesture leaves nothing queued that could hold up a later one.
    EXPECT_FALSE(engine::WorldGestures::busy());
}

}  // namespace
