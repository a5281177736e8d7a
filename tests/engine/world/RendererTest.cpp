/*
 * Checks the order in which world renderers are drawn and the size of a sprite's bounds. The
 * ordering tests build renderers with Sprite, read the engine's order back through DrawNames and
 * compare names, so object names must be unique within a test. One test spells the expected order
 * out, while the parameterised one derives it by sorting afresh after each change. Sorting layers
 * are engine-wide, so the tests that depend on layer order define them right after creating their
 * TestWorld.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/ParticleSystem.h"
#include "engine/world/SortingLayer.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"
#include "support/TestWorld.h"

namespace {

// The name goes on both the object and its sprite, which lets DrawNames identify the renderer
// later. Leaving out the layer puts the sprite in "Default".
engine::SpriteRenderer* Sprite(const std::string& name, int order, float z,
                               const std::string& layer = "Default") {
    auto* object = engine::GameObject::Create(name);
    object->transform().SetLocalPosition({0, 0, z});
    auto* r = object->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::SpriteRef{name, {100, 50}, engine::Color::White(), name};
    r->sortingOrder = order;
    r->sortingLayerName = layer;
    return r;
}

std::vector<std::string> DrawNames() {
    std::vector<std::string> out;
    for (auto* r : engine::Renderer::DrawOrder()) out.push_back(r->gameObject().name());
    return out;
}

// A layer's rank is its position in Define, so "ground" comes first. Within "Default" the orders
// 1, 2, 3 and 4 give slot, plate, label and unknown-layer. In "Cars" both orders are 0, so depth
// decides: z 0 is farther than z -1 and is drawn first.
TEST(Renderer, DrawOrderIsLayerThenOrderThenFarthestFirst) {
    test::TestWorld world;
    engine::SortingLayer::Define({"Background", "Default", "Cars", "Effects"});
    Sprite("car-near", 0, -1, "Cars");
    Sprite("car-far", 0, 0, "Cars");
    Sprite("plate", 2, 0);
    Sprite("ground", 0, 5, "Background");
    Sprite("slot", 1, 0);
    // Order 9 would put these two after the sparks if they were listed. An inactive object and a
    // disabled renderer must each be left out.
    Sprite("hidden", 9, 0, "Effects")->gameObject().SetActive(false);
    Sprite("off", 9, 0, "Effects")->SetEnabled(false);
    auto* label = engine::GameObject::Create("label")->AddComponent<engine::WorldText>();
    label->sortingOrder = 3;
    auto* sparks = engine::GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
    sparks->sortingLayerName = "Effects";
    // An undefined layer name sorts as "Default", so order 4 lands right after the label's 3 and
    // before all the cars.
    Sprite("unknown-layer", 4, 0, "NoSuchLayer");
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"ground", "slot", "plate", "label", "unknown-layer",
                                                     "car-far", "car-near", "sparks"}));
}

// Layer, order and depth are all equal here, so only the creation order is left to decide.
TEST(Renderer, EqualKeysKeepCreationOrder) {
    test::TestWorld world;
    Sprite("first", 0, 0);
    Sprite("second", 0, 0);
    Sprite("third", 0, 0);
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"first", "second", "third"}));
}

// The draw order is kept between calls; after each change it must still be what sorting every
// active renderer afresh gives.
struct OrderChange {
    // Becomes the last part of the test's name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    // Receives the sprites in creation order: s[0] is a, s[1] b, s[2] c, s[3] d, s[4] e and s[5]
    // g.
    std::function<void(std::vector<engine::SpriteRenderer*>&)> change;
};

class KeptDrawOrderTest : public testing::TestWithParam<OrderChange> {};

TEST_P(KeptDrawOrderTest, FollowsEveryChangeOfWhatItSortsBy) {
    test::TestWorld world;
    engine::SortingLayer::Define({"Background", "Default", "Cars"});
    std::vector<engine::SpriteRenderer*> sprites{Sprite("a", 0, 0),
                                                 Sprite("b", 1, 0),
                                                 Sprite("c", 2, 0, "Cars"),
                                                 Sprite("d", 0, 3),
                                                 Sprite("e", 5, 0, "Background"),
                                                 Sprite("g", 0, 1)};
    // With b disabled and d inactive, the start order is e from "Background", then g at z 1 before
    // a at z 0, then c from "Cars".
    sprites[1]->SetEnabled(false);
    sprites[3]->gameObject().SetActive(false);
    const std::vector<std::string> before{"e", "g", "a", "c"};
    ASSERT_EQ(DrawNames(), before);
    // Asking again with nothing changed must give the same answer.
    ASSERT_EQ(DrawNames(), before);
    GetParam().change(sprites);
    // Runs a frame so that an object passed to Destroy is gone before the two orders are compared.
    world.Frames(1);
    std::vector<engine::Renderer*> fresh;
    for (engine::Renderer* r : engine::Renderer::All())
        if (r->isActiveAndEnabled()) fresh.push_back(r);
    // std::sort does not keep the order of equal elements. That does no harm here, because no two
    // active sprites share layer, order and depth in any case.
    std::sort(fresh.begin(), fresh.end(),
              [](engine::Renderer* x, engine::Renderer* y) { return engine::Renderer::DrawsBefore(*x, *y); });
    std::vector<std::string> expected;
    for (engine::Renderer* r : fresh) expected.push_back(r->gameObject().name());
    // Without this check, a change that moved nothing would pass even if the kept order were never
    // updated.
    EXPECT_NE(expected, before) << "the change must move something";
    EXPECT_EQ(DrawNames(), expected);
}

// Each case touches one input of the sort. Lowering a to -1 gives e, a, g, c, and moving c to
// "Background" gives c, e, g, a, since its order 2 is below e's 5.
INSTANTIATE_TEST_SUITE_P(
    Renderer, KeptDrawOrderTest,
    testing::Values(OrderChange{"OrderLowered", [](auto& s) { s[0]->sortingOrder = -1; }},
                    OrderChange{"LayerRenamed", [](auto& s) { s[2]->sortingLayerName = "Background"; }},
                    OrderChange{"LayersRedefined",
                                [](auto&) {
                                    // Reverses the layer ranks without touching any renderer, so
                                    // the order must become c, g, a, e.
                                    engine::SortingLayer::Define({"Cars", "Default", "Background"});
                                }},
                    OrderChange{"DepthChanged",
                                [](auto& s) {
                                    s[5]->transform().SetLocalPosition({0, 0, -1});
                                }},
                    OrderChange{"EnabledAgain", [](auto& s) { s[1]->SetEnabled(true); }},
                    OrderChange{"ObjectShownAgain", [](auto& s) { s[3]->gameObject().SetActive(true); }},
                    OrderChange{"RendererAdded", [](auto&) { Sprite("f", 1, 0); }},
                    OrderChange{"RendererDestroyed",
                                [](auto& s) { engine::GameObject::Destroy(&s[2]->gameObject()); }},
                    OrderChange{"RendererDisabled", [](auto& s) { s[0]->SetEnabled(false); }}),
    [](const testing::TestParamInfo<OrderChange>& info) { return info.param.name; });

// 100 x 50 pixels at 50 per unit make 2 x 1 units, and the parent's scale of 2 makes that 4 x 2.
// The child's scale of -1 must not turn the height negative. The centre x is 1 + 2 * 0.5 = 2.
TEST(SpriteRenderer, BoundsComeFromPixelsPerUnitAndWorldScale) {
    test::TestWorld world;
    auto* parent = engine::GameObject::Create("parent");
    parent->transform().SetLocalPosition({1, 1, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = engine::GameObject::Create("child", parent);
    child->transform().SetLocalPosition({0.5f, 0, 0});
    child->transform().SetLocalScale({1, -1, 1});
    auto* r = child->AddComponent<engine::SpriteRenderer>();
    // Without a sprite the bounds have no width.
    EXPECT_EQ(r->bounds().width, 0);
    r->sprite = engine::SpriteRef{"car", {100, 50}, engine::Color::White(), "3", 50};
    engine::Rect b = r->bounds();
    EXPECT_FLOAT_EQ(b.width, 4);
    EXPECT_FLOAT_EQ(b.height, 2);
    EXPECT_FLOAT_EQ(b.center().x, 2);
    EXPECT_FLOAT_EQ(b.center().y, 1);
    // A quarter turn swaps width and height. The rotation brings rounding, hence the tolerance.
    child->transform().SetLocalEulerZ(90);
    EXPECT_NEAR(r->bounds().width, 2, 1e-5);
    EXPECT_NEAR(r->bounds().height, 4, 1e-5);
}

}  // namespace
