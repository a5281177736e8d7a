/*
 * Checks the life of a Singleton component: made on demand or found in the scene, kept across
 * scene loads, protected from copies and made again after destruction.
 */
#include "foundations/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/TestWorld.h"

namespace session {

// Sits in a named namespace because the created object's name contains the qualified type name,
// which the tests compare.
class IdHolder : public Singleton<IdHolder> {
  public:
    int awakes = 0;

  protected:
    void OnSingletonAwake() override { ++awakes; }
};

}  // namespace session

namespace {

using session::IdHolder;

// An object counts as kept when it belongs to the scene manager's kept scene.
bool Kept(const engine::GameObject& object) {
    return object.scene() == &engine::SceneManager::Get().keptScene();
}

TEST(Singleton, CreatesItsOwnKeptObjectWhenNoneExists) {
    test::TestWorld world;
    IdHolder* holder = IdHolder::Instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject().name(), "session::IdHolder (Singleton)");
    EXPECT_TRUE(Kept(holder->gameObject()));
    EXPECT_EQ(IdHolder::Instance(), holder);
    EXPECT_EQ(holder->awakes, 1);
}

TEST(Singleton, FindsOneAlreadyInTheScene) {
    test::TestWorld world;
    // While a scene is being built the placed holder has not woken up and registered yet.
    world.runtime().BeginBuild();
    auto* placed = world.Object("Holder")->AddComponent<IdHolder>();
    EXPECT_EQ(IdHolder::Instance(), placed);
    world.runtime().EndBuild();
    world.Frames(1);
    EXPECT_EQ(IdHolder::Instance(), placed);
    // Being found by Instance before waking must not lead to a second awake call.
    EXPECT_EQ(placed->awakes, 1);
    EXPECT_EQ(engine::GameObject::Find("session::IdHolder (Singleton)"), nullptr);
    EXPECT_TRUE(Kept(placed->gameObject()));
}

TEST(Singleton, ALaterCopyDestroysItsObject) {
    test::TestWorld world;
    IdHolder* first = IdHolder::Instance();
    world.Object("Copy")->AddComponent<IdHolder>();
    world.Frames(1);
    // The whole object goes, not just the surplus component.
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(IdHolder::Instance(), first);
}

TEST(Singleton, SurvivesSceneLoadsAndIsRemadeAfterDestruction) {
    test::TestWorld world;
    // The next scene is empty, so a holder found after the load can only be the first one.
    engine::SceneManager::Get().Register(1, "Next", [](engine::Scene&) {});
    // The reference turns false once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<IdHolder> first = IdHolder::Instance();
    engine::SceneManager::Get().LoadSceneNow(1);
    world.Frames(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(IdHolder::Instance(), first.get());

    engine::GameObject::Destroy(&first->gameObject());
    world.Frames(1);
    EXPECT_FALSE(first);
    IdHolder* second = IdHolder::Instance();
    ASSERT_NE(second, nullptr);
    // A count of one shows a new component that woke once.
    EXPECT_EQ(second->awakes, 1);
}

}  // namespace
