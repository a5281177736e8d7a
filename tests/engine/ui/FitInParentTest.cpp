#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/FitInParent.h"

namespace {

using engine::FitInParent;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kPanel{960, 1400};
constexpr Vector2 kMargin{60, 260};

// A panel centred on a canvas matched on width (reference 1080 x 1920).
RectTransform* CentredPanel(uitest::UiWorld& ui) {
    auto* panel = RectTransform::Create("Panel", &ui.root->gameObject());
    panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel->SetSizeDelta(kPanel);
    panel->gameObject().AddComponent<FitInParent>()->margin = kMargin;
    ui.world.Frames(1);
    return panel;
}

TEST(FitInParent, ShrinksToKeepTheMarginsAndNeverGrows) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 1},                      // the reference phone: the panel fits as laid out
        {1080, 2400, 1},                      // a taller phone: no enlarging
        {1536, 2048, (1440 - 520) / 1400.f},  // a tablet's 1080 x 1440 canvas
        {1200, 1600, (1440 - 520) / 1400.f},  // the same shape, fewer pixels
        {1080, 1620, (1620 - 520) / 1400.f},  // just short of the reference
        {1920, 1080, 0.1f},                   // a canvas shorter than the margins: kept visible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        uitest::UiWorld ui(c.width, c.height);
        RectTransform* panel = CentredPanel(ui);
        EXPECT_NEAR(panel->transform().localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(panel->transform().localScale().y, c.scale, 1e-4);
        if (c.scale <= 0.1f) continue;
        // What is drawn and hit lies inside the screen, the margins kept at both edges.
        const Rect drawn = panel->screenRect();
        const float pixels = ui.canvas->scaleFactor();
        EXPECT_GE(drawn.y, kMargin.y * pixels - 0.5f);
        EXPECT_LE(drawn.y + drawn.height, c.height - kMargin.y * pixels + 0.5f);
        EXPECT_NEAR(drawn.height, kPanel.y * c.scale * pixels, 0.5f);
    }
}

TEST(FitInParent, WidthMarginsBindOnANarrowParent) {
    uitest::UiWorld ui;
    auto* frame = uitest::UiWorld::Box("Frame", &ui.root->gameObject(), {0, 0, 780, 1920});
    auto* panel = RectTransform::Create("Panel", &frame->gameObject());
    panel->SetSizeDelta(kPanel);
    panel->gameObject().AddComponent<FitInParent>()->margin = kMargin;
    ui.world.Frames(1);
    EXPECT_NEAR(panel->transform().localScale().x, (780 - 120) / 960.f, 1e-4);
}

TEST(FitInParent, FollowsTheParentWhenTheScreenChanges) {
    uitest::UiWorld ui(1536, 2048);
    RectTransform* panel = CentredPanel(ui);
    ASSERT_LT(panel->transform().localScale().y, 1);
    engine::Screen::SetResolution(1080, 1920);
    ui.world.Frames(2);
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1);
    // Matched on height, the tablet's canvas is 1920 high: the panel fits unscaled.
    engine::Screen::SetResolution(1536, 2048);
    ui.scaler->SetMatchWidthOrHeight(1);
    ui.world.Frames(2);
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1);
    ui.scaler->SetMatchWidthOrHeight(0);
    ui.world.Frames(2);
    EXPECT_NEAR(panel->transform().localScale().y, (1440 - 520) / 1400.f, 1e-4);
}

// The fit is kept between changes: after each change below the next frame shows the scale
// worked out afresh from the sizes of that moment.
TEST(FitInParent, EachChangeOfTheSizesIsFittedAtTheNextFrame) {
    uitest::UiWorld ui;
    auto* frame = uitest::UiWorld::Box("Frame", &ui.root->gameObject(), {0, 0, 780, 1920});
    auto* other = uitest::UiWorld::Box("Other", &ui.root->gameObject(), {0, 0, 1080, 900});
    auto* panel = RectTransform::Create("Panel", &frame->gameObject());
    panel->SetSizeDelta(kPanel);
    auto* fit = panel->gameObject().AddComponent<FitInParent>();
    fit->margin = kMargin;
    RectTransform* parent = frame;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"the parent narrows",
         [&] {
             frame->SetSizeDelta({600, 1920});
         }},
        {"the panel grows",
         [&] {
             panel->SetSizeDelta({960, 1800});
         }},
        {"the margins change",
         [&] {
             fit->margin = {20, 20};
         }},
        {"the scale is written elsewhere",
         [&] {
             panel->transform().SetLocalScale({1, 1, 1});
         }},
        {"the panel moves to a short parent",
         [&] {
             panel->gameObject().SetParent(&other->gameObject(), false);
             parent = other;
         }},
        {"the screen changes", [&] { engine::Screen::SetResolution(1536, 2048); }},
        {"the short parent grows",
         [&] {
             other->SetSizeDelta({1080, 1700});
         }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        ui.world.Frames(1);
        const float expected = FitInParent::FitScale(panel->size(), parent->size(), fit->margin);
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, expected);
        EXPECT_FLOAT_EQ(panel->transform().localScale().y, expected);
    }
}

}  // namespace
