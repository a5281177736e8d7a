/*
 * Checks how the controls turn input and settings into values, positions and draw rects, and when
 * they report a change. Tests build a small UI in a UiWorld, drive it through setters or pointer
 * events, then read the results back. Some results are there when a setter returns and others are
 * read only after frames have run, so the place of the frame calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using uitest::UiWorld;

TEST(UiSlider, ValueIsClampedRoundedAndReportedOnChangeOnly) {
    UiWorld ui;
    auto* rt = &UiWorld::ImageBox("Slider", &ui.root->gameObject(), {0, 0, 200, 20})->rectTransform();
    auto* slider = rt->gameObject().AddComponent<engine::Slider>();
    auto* fill = RectTransform::Create("Fill", &rt->gameObject());
    slider->SetFillRect(fill);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // 3.6 rounds to 4 and 20 clamps to 10. The second 10 is no change and the 2 is set silently,
    // so seen stays at 4, 10.
    slider->SetValue(3.6f);
    slider->SetValue(20);
    slider->SetValue(10);
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(seen, (std::vector<float>{4, 10}));
    EXPECT_EQ(slider->value(), 2);
    EXPECT_NEAR(fill->anchorMax().x, 0.2f, 1e-6);
    slider->SetMaxValue(1);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(seen.back(), 1);

    slider->SetWholeNumbers(false);
    // The slider is 200 wide from x 0, so the move to 50 gives 50 / 200 = 0.25. Whole numbers had
    // to go off first, or the result would be rounded.
    ui.Pointer(engine::PointerPhase::Down, {150, 10});
    ui.Pointer(engine::PointerPhase::Move, {50, 10});
    ui.world.Frames(1);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
}

TEST(UiToggle, GroupKeepsOneOn) {
    UiWorld ui;
    auto* group = ui.root->gameObject().AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) {
        auto* image = UiWorld::ImageBox("Toggle", &ui.root->gameObject(), {i * 200.f, 0, 100, 100});
        auto* toggle = image->gameObject().AddComponent<engine::Toggle>();
        auto* check = UiWorld::ImageBox("Check", &image->gameObject(), {0, 0, 50, 50});
        check->raycastTarget = false;
        toggle->SetGraphic(check);
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back({i, on}); });
        toggles.push_back(toggle);
    }
    // No toggle was set on by hand; the group has the first one on by the end of this frame, which
    // is logged as {0, true}.
    ui.world.Frames(1);
    EXPECT_TRUE(toggles[0]->isOn());

    ui.Tap({250, 50});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    ui.Tap({250, 50});
    EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
    // The old toggle reports off before the new one reports on, and the refused second tap adds
    // nothing.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}}));
    auto* check = toggles[1]->gameObject().FindChild("Check")->GetComponent<engine::Image>();
    EXPECT_EQ(check->tint.a, 1);

    group->allowSwitchOff = true;
    ui.Tap({250, 50});
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(check->tint.a, 0);
}

class UiScroll : public ::testing::Test {
  protected:
    // Declared before ui so that it is destroyed after it, as the scroll listener writes into it.
    std::vector<engine::Vector2> changes;
    UiWorld ui;
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    // A 400 x 400 view over a 400 x 1000 column whose top starts at the view's top.
    void SetUp() override {
        auto* view = UiWorld::Box("View", &ui.root->gameObject(), {0, 0, 400, 400});
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        content = RectTransform::Create("Content", &view->gameObject());
        // Anchors and pivot at the top edge make anchoredPosition().y the distance the content has
        // moved up: 0 shows its top, 1000 - 400 = 600 its bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        scroll->onValueChanged.AddListener([this](engine::Vector2 v) { changes.push_back(v); });
        ui.world.Frames(1);
    }
};

TEST_F(UiScroll, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    // Position 1 is the top and 0 the bottom, so the offset is (1 - position) * 600; 0.25 gives
    // 450.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 450, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
    ui.world.Frames(1);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.25f, 1e-4);
}

TEST_F(UiScroll, InertiaDecaysAndStops) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 500});
    // After one second 0.135 of the speed is left, about 67.5. The distance covered is about 216,
    // from 300 to 516, so the end at 600 does not come into play.
    ui.world.Advance(1);
    EXPECT_NEAR(scroll->velocity().y, 500 * 0.135f, 0.5f);
    float moved = content->anchoredPosition().y;
    EXPECT_GT(moved, 300 + 150);
    EXPECT_LT(moved, 600);
    scroll->StopMovement();
    ui.world.Frames(10);
    EXPECT_EQ(content->anchoredPosition().y, moved);
}

TEST_F(UiScroll, EdgesPullBackOrClamp) {
    // The gap of 120 above the content closes over time, while Clamped below puts 700 back to 600
    // within one frame.
    content->SetAnchoredPosition({0, -120});
    ui.world.Advance(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    scroll->movementType = engine::MovementType::Clamped;
    content->SetAnchoredPosition({0, 700});
    ui.world.Frames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
}

TEST_F(UiScroll, VerticalScrollbarFollowsAndDrives) {
    auto* barRect = UiWorld::Box("Bar", &ui.root->gameObject(), {500, 0, 20, 400});
    auto* bar = barRect->gameObject().AddComponent<engine::Scrollbar>();
    scroll->SetVerticalScrollbar(bar);
    scroll->SetVerticalNormalizedPosition(0.75f);
    ui.world.Frames(1);
    EXPECT_NEAR(bar->value(), 0.75f, 1e-4);
    // The size is the visible share of the content, 400 / 1000.
    EXPECT_NEAR(bar->size(), 0.4f, 1e-4);
    bar->SetValue(0);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
}

TEST(UiImage, FillAndAspect) {
    UiWorld ui;
    auto* image = UiWorld::ImageBox("Bar", &ui.root->gameObject(), {0, 0, 200, 100});
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1);
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Horizontal;
    image->fillOrigin = 1;
    // Origin 1 fills from the right: a quarter of 200 is 50, so the rect starts at 150.
    image->SetFillAmount(0.25f);
    EXPECT_EQ(image->FilledRect(), (engine::Rect{150, 0, 50, 100}));
    // The square sprite grows to the height of 100, and the 100 units of width left over are split
    // evenly, hence x 50.
    image->sprite = engine::Sprite{"square", {50, 50}};
    image->preserveAspect = true;
    EXPECT_EQ(image->DrawRect(), (engine::Rect{50, 0, 100, 100}));
}

TEST(UiSpriteAtlas, RegisteredSpritesAndStablePlaceholders) {
    engine::SpriteAtlas::ClearAll();
    engine::SpriteAtlas::Named("Cars").Add({"car_3", {256, 128}, {1, 0, 0, 1}, "3"});
    EXPECT_EQ(engine::SpriteAtlas::Find("car_3").size, (engine::Vector2{256, 128}));
    // An unknown name gives a placeholder labelled with that name, whose colour is the same on a
    // repeated request.
    const engine::Sprite& missing = engine::SpriteAtlas::Find("no_such_art");
    EXPECT_EQ(missing.label, "no_such_art");
    EXPECT_EQ(missing.color, engine::SpriteAtlas::Placeholder("no_such_art").color);
    EXPECT_NE(missing.color, engine::SpriteAtlas::Placeholder("other_art").color);
    engine::SpriteAtlas::ClearAll();
}

}  // namespace
