/*
 * Checks that a component may destroy its own object from Awake, both when added directly and when
 * a build ends. In either case the object can no longer be found, OnEnable is not called, and a
 * further frame runs without it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

struct SelfDestroying : engine::Component {
    static inline int enables = 0;
    void Awake() override { engine::GameObject::Destroy(&gameObject()); }
    void OnEnable() override { ++enables; }
};

// Outside a frame the destroy runs at once, before AddComponent returns.
TEST(EngineAwake, AnAwakeMayDestroyItsOwnObjectOutsideAFrame) {
    test::TestWorld world;
    // The counter is static and shared by both tests, so it is reset first.
    SelfDestroying::enables = 0;
    world.Object("Doomed")->AddComponent<SelfDestroying>();
    EXPECT_EQ(engine::GameObject::Find("Doomed"), nullptr);
    EXPECT_EQ(SelfDestroying::enables, 0);
    world.Frames(1);
}

TEST(EngineAwake, AnAwakeMayDestroyItsOwnObjectWhenABuildEnds) {
    test::TestWorld world;
    SelfDestroying::enables = 0;
    world.runtime().BeginBuild();
    world.Object("Doomed")->AddComponent<SelfDestroying>();
    world.Object("Kept");
    world.runtime().EndBuild();
    EXPECT_EQ(engine::GameObject::Find("Doomed"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(SelfDestroying::enables, 0);
    world.Frames(1);
}

}  // namespace
