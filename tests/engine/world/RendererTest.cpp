#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/world/SortingLayer.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"
#include "support/TestWorld.h"

namespace {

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

TEST(Renderer, DrawOrderIsLayerThenOrderThenFarthestFirst) {
    test::TestWorld world;
    engine::SortingLayer::Define({"Background", "Default", "Cars", "Effects"});
    Sprite("car-near", 0, -1, "Cars");
    Sprite("car-far", 0, 0, "Cars");
    Sprite("plate", 2, 0);
    Sprite("ground", 0, 5, "Background");
    Sprite("slot", 1, 0);
    Sprite("hidden", 9, 0, "Effects")->gameObject().SetActive(false);
    Sprite("off", 9, 0, "Effects")->SetEnabled(false);
    auto* label = engine::GameObject::Create("label")->AddComponent<engine::WorldText>();
    label->sortingOrder = 3;
    auto* sparks = engine::GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
    sparks->sortingLayerName = "Effects";
    Sprite("unknown-layer", 4, 0, "NoSuchLayer");
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"ground", "slot", "plate", "label", "unknown-layer",
                                                     "car-far", "car-near", "sparks"}));
}

TEST(Renderer, EqualKeysKeepCreationOrder) {
    test::TestWorld world;
    Sprite("first", 0, 0);
    Sprite("second", 0, 0);
    Sprite("third", 0, 0);
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(SpriteRenderer, BoundsComeFromPixelsPerUnitAndWorldScale) {
    test::TestWorld world;
    auto* parent = engine::GameObject::Create("parent");
    parent->transform().SetLocalPosition({1, 1, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = engine::GameObject::Create("child", parent);
    child->transform().SetLocalPosition({0.5f, 0, 0});
    child->transform().SetLocalScale({1, -1, 1});
    auto* r = child->AddComponent<engine::SpriteRenderer>();
    EXPECT_EQ(r->bounds().width, 0);
    r->sprite = engine::SpriteRef{"car", {100, 50}, engine::Color::White(), "3", 50};
    engine::Rect b = r->bounds();
    EXPECT_FLOAT_EQ(b.width, 4);
    EXPECT_FLOAT_EQ(b.height, 2);
    EXPECT_FLOAT_EQ(b.center().x, 2);
    EXPECT_FLOAT_EQ(b.center().y, 1);
    child->transform().SetLocalEulerZ(90);
    EXPECT_NEAR(r->bounds().width, 2, 1e-5);
    EXPECT_NEAR(r->bounds().height, 4, 1e-5);
}

}  // namespace
