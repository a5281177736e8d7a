#include "engine/core/GameObjectShown.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Ref;

struct Badge : engine::Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Every way a page's part is held (a pointer, a reference, a component of it) shows and hides it;
// one never set or destroyed since is passed over, and showing what shows wakes nothing again.
TEST(GameObjectShownTest, ShowsWhatIsThereAndPassesOverWhatIsMissing) {
    test::TestWorld world;
    GameObject* page = world.Object("Page");
    Badge* badge = world.Object("Badge", page)->AddComponent<Badge>();
    const Ref<Badge> badgeRef(badge);

    engine::SetShown(Ref<GameObject>(page), false);
    EXPECT_FALSE(page->activeSelf());
    engine::SetShown(page, true);
    EXPECT_TRUE(page->activeSelf());
    engine::SetShown(badgeRef, false);
    EXPECT_FALSE(badge->gameObject().activeSelf());
    engine::SetShown(static_cast<engine::Component*>(badge), true);
    EXPECT_TRUE(badge->gameObject().activeSelf());
    const int enables = badge->enables;
    engine::SetShown(badgeRef, true);
    EXPECT_EQ(badge->enables, enables) << "already shown";

    engine::SetShown(static_cast<GameObject*>(nullptr), true);
    engine::SetShown(Ref<GameObject>(), true);
    engine::SetShown(Ref<Badge>(), true);
    const Ref<GameObject> gone(&badge->gameObject());
    GameObject::DestroyImmediate(&badge->gameObject());
    engine::SetShown(gone, false);
    engine::SetShown(badgeRef, false);
    EXPECT_FALSE(gone) << "destroyed";
}

}  // namespace
