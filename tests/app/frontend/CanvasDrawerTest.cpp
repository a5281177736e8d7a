/*
 * Builds small scenes of images and texts, has CanvasDrawer turn them into a draw list and checks
 * the commands, found again by the name of the object they came from. Two canvas units make one
 * screen unit here, so positions, sizes, font sizes and shadow distances are expected halved, with
 * y pointing up. The parameterised suite at the end covers the layout kept between frames: it
 * draws a text, changes something it depends on and compares the drawn lines with a layout asked
 * of the text itself.
 */
#include "app/frontend/CanvasDrawer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Rect;

class CanvasDrawerTest : public testing::Test, protected test::SceneFixture {
  protected:
    // Runs a frame before drawing, so changes made to the scene since the last call are taken in;
    // each call fills a fresh list.
    DrawList Drawn() {
        world.Frames(1);
        DrawList list;
        CanvasDrawer::Draw(list);
        return list;
    }
};

TEST_F(CanvasDrawerTest, CanvasesBySortOrderThenHierarchyWithoutInactiveParts) {
    auto* top = Canvas("Top", 5);
    auto* low = Canvas("Low", 1);
    ImageBox("Back", top, {0, 0, 1080, 200});
    auto* panel = Box("Panel", top, {0, 0, 1080, 1920});
    ImageBox("Child", panel, {10, 10, 10, 10});
    // Three ways of not being drawn are covered: an inactive object, a disabled component and,
    // below, a colour with alpha 0.
    ImageBox("Hidden", top, {0, 0, 10, 10})->gameObject().SetActive(false);
    ImageBox("Off", top, {0, 0, 10, 10})->SetEnabled(false);
    ImageBox("Front", top, {0, 0, 10, 10});
    ImageBox("Under", low, {0, 0, 10, 10});
    ImageBox("Unseen", low, {0, 0, 10, 10}, Color{1, 1, 1, 0});
    // Low (1) comes before Top (5) although it was made later; inside Top, Panel has no image of
    // its own, and its Child is drawn in Panel's place, between Back and Front.
    EXPECT_EQ(Sources(Drawn()), (std::vector<std::string>{"Under", "Back", "Child", "Front"}));
}

TEST_F(CanvasDrawerTest, ImagesBecomeShapesInScreenPixels) {
    auto* canvas = Canvas("Canvas", 0);
    ImageBox("Plain", canvas, {100, 200, 300, 400}, Color{0.1f, 0.2f, 0.3f, 1});
    auto* icon = ImageBox("Icon", canvas, {0, 0, 200, 100}, Color{1, 1, 1, 0.5f});
    icon->sprite = engine::Sprite{"coin", {64, 64}, Color{1, 0.8f, 0, 1}, "C"};
    auto* button = ImageBox("Button", canvas, {0, 0, 200, 100});
    button->sprite = engine::Sprite{"button_green", {64, 64}, Color{0, 1, 0, 1}, "button_green"};
    auto* caption =
        Box("Caption", &button->rectTransform(), {0, 0, 200, 100})->gameObject().AddComponent<engine::Text>();
    caption->text = "Play";
    auto* bar = ImageBox("Bar", canvas, {0, 0, 400, 40});
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillOrigin = 1;
    bar->SetFillAmount(0.25f);
    auto* spinner = ImageBox("Spinner", canvas, {500, 500, 100, 50});
    spinner->transform().SetLocalEulerZ(90);
    DrawList list = Drawn();

    const RectShape* plain = Find(list, "Plain")->shape();
    EXPECT_EQ(plain->rect, (Rect{50, 100, 150, 200}));
    EXPECT_EQ(plain->color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(plain->cornerRadius, 0);
    EXPECT_TRUE(plain->label.empty());

    const RectShape* coin = Find(list, "Icon")->shape();
    // The sprite's colour times the image's: 1 x 1, 0.8 x 1, 0 x 1 and, for alpha, 1 x 0.5; the
    // label fades by the same 0.5.
    EXPECT_EQ(coin->color, (Color{1, 0.8f, 0, 0.5f}));
    EXPECT_EQ(coin->label, "C");
    EXPECT_GT(coin->cornerRadius, 0);
    EXPECT_FLOAT_EQ(coin->labelColor.a, 0.5f);

    // The button's own text names it; the picture's label would only cover it.
    EXPECT_TRUE(Find(list, "Button")->shape()->label.empty());

    const RectShape* fill = Find(list, "Bar")->shape();
    EXPECT_EQ(fill->fill.method, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fill->fill.amount, 0.25f);
    EXPECT_EQ(fill->fill.origin, 1);

    const RectShape* turned = Find(list, "Spinner")->shape();
    // The turn is carried apart from the rectangle, which keeps its unturned size: 100 x 50
    // becomes 50 x 25, not 25 x 50.
    EXPECT_NEAR(turned->rotationDegrees, 90, 1e-3);
    EXPECT_NEAR(turned->rect.width, 50, 1e-3);
    EXPECT_NEAR(turned->rect.height, 25, 1e-3);
}

TEST_F(CanvasDrawerTest, GroupAlphaAndMasksReachEveryCommand) {
    auto* canvas = Canvas("Canvas", 0);
    auto* outer = Box("Outer", canvas, {0, 0, 1080, 1920});
    outer->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    auto* inner = Box("Inner", outer, {0, 0, 1080, 1920});
    inner->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    ImageBox("Faded", inner, {0, 0, 10, 10}, Color{1, 0, 0, 0.8f});
    auto* label = Box("Label", inner, {0, 0, 400, 100})->gameObject().AddComponent<engine::Text>();
    label->text = "Hi";
    label->color = Color{0, 0, 1, 1};
    auto* mask = Box("Mask", canvas, {0, 300, 100, 100});
    mask->gameObject().AddComponent<engine::RectMask2D>();
    ImageBox("Masked", mask, {0, 0, 300, 100});
    DrawList list = Drawn();

    // Nested groups multiply: 0.8 x 0.5 x 0.5 = 0.2 for the image and 1 x 0.5 x 0.5 = 0.25 for the
    // text.
    EXPECT_FLOAT_EQ(Find(list, "Faded")->shape()->color.a, 0.2f);
    EXPECT_FLOAT_EQ(Find(list, "Label")->text()->runs[0].color.a, 0.25f);
    EXPECT_FALSE(Find(list, "Faded")->clip);
    ASSERT_TRUE(Find(list, "Masked")->clip);
    // The clip is the mask's box halved; the image, 300 wide in a mask 100 wide, keeps its command
    // and is cut by the clip.
    EXPECT_EQ(*Find(list, "Masked")->clip, (Rect{0, 150, 50, 50}));
}

TEST_F(CanvasDrawerTest, TextsAreDrawnLineByLineWithTheirRuns) {
    auto* canvas = Canvas("Canvas", 0);
    auto* title = Box("Title", canvas, {100, 1000, 800, 300})->gameObject().AddComponent<engine::Text>();
    title->text = "Coins <b>120</b>\n<color=#FF0000>Level</color> 3";
    title->fontSize = 40;
    title->alignment = engine::TextAnchor::UpperCenter;
    title->color = Color{0, 0, 0, 1};
    title->shadow = true;
    title->shadowDistance = {4, -4};
    DrawList list = Drawn();

    std::vector<const TextBlock*> blocks;
    for (auto& c : list.commands())
        if (c.source == "Title") blocks.push_back(c.text());
    // Two shadow lines, then the two lines themselves.
    ASSERT_EQ(blocks.size(), 4u);
    // Drawn first, the shadow lies under the text; block 0 is the shadow of block 2, which the
    // offset checks below rely on.
    const TextBlock& first = *blocks[2];
    const TextBlock& second = *blocks[3];
    ASSERT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(first.runs[0].text, "Coins ");
    EXPECT_FALSE(first.runs[0].bold);
    EXPECT_EQ(first.runs[1].text, "120");
    EXPECT_TRUE(first.runs[1].bold);
    EXPECT_FLOAT_EQ(first.runs[0].size, 20);
    EXPECT_EQ(first.horizontal, HorizontalAlign::Center);
    EXPECT_EQ(second.runs[0].color, (Color{1, 0, 0, 1}));
    // Lines stack downwards from the top of the text's rectangle (y 650 on the screen).
    EXPECT_NEAR(first.rect.yMax(), 650, 0.5);
    EXPECT_LT(second.rect.yMax(), first.rect.y + 0.5f);
    // The shadow sits down and right by its distance in canvas units.
    EXPECT_NEAR(blocks[0]->rect.x - first.rect.x, 2, 1e-3);
    // The shadow distance {4, -4} halves to {2, -2}; the negative y is down, since y grows
    // upwards.
    EXPECT_NEAR(blocks[0]->rect.y - first.rect.y, -2, 1e-3);
    EXPECT_EQ(blocks[0]->runs[1].color, (Color{0, 0, 0, 0.5f}));
}

// A text's layout is kept between frames; after each change the drawn lines must be the ones a
// fresh layout of the changed text gives.
struct LayoutChange {
    // Also the end of the test's name, so it must be unique in the suite and hold letters and
    // digits alone, as GoogleTest asks.
    const char* name;
    std::function<void(engine::Text&)> change;
};

class KeptTextLayoutTest : public CanvasDrawerTest, public testing::WithParamInterface<LayoutChange> {
  protected:
    // One case installs another font measure, which is static and would otherwise stay for the
    // tests that follow.
    void TearDown() override { engine::TextMetrics::UseEstimate(); }
    // Each line's runs as text, size and colour, as drawn and as the layout gives them.
    static std::vector<std::string> Lines(const DrawList& list) {
        std::vector<std::string> out;
        for (auto& c : list.commands())
            if (const TextBlock* block = c.text()) out.push_back(Describe(block->runs, block->rect.width));
        return out;
    }
    // The reference is asked of the text's own Layout() and brought to screen units by hand: a
    // run's size falls back to the layout's when it has none, then it and the line's width are
    // halved. Lines without runs are left out.
    static std::vector<std::string> Expected(const engine::Text& text) {
        std::vector<std::string> out;
        const engine::TextLayout layout = text.Layout();
        for (const engine::TextLine& line : layout.lines) {
            std::vector<TextRun> runs;
            for (const engine::TextRun& run : line.runs)
                runs.push_back({run.text, text.ApplyTint(run.color),
                                static_cast<float>(run.fontSize > 0 ? run.fontSize : layout.fontSize) / 2});
            if (!runs.empty()) out.push_back(Describe(runs, line.width / 2));
        }
        return out;
    }
    // The width is rounded to a whole pixel, so 149.6 and 150.2 both read 150 and tiny float
    // differences matter less. Of the colour only red and alpha are written, which is enough for
    // the changes below: black turned red, a fade and a tint.
    static std::string Describe(const std::vector<TextRun>& runs, float width) {
        std::string out = std::to_string(static_cast<int>(width + 0.5f)) + ":";
        for (const TextRun& run : runs)
            out += "[" + run.text + " " + std::to_string(run.size) + " " + std::to_string(run.color.r) + "," +
                   std::to_string(run.color.a) + "]";
        return out;
    }
};

TEST_P(KeptTextLayoutTest, IsWorkedOutAgainWhenWhatItDependsOnChanges) {
    auto* canvas = Canvas("Canvas", 0);
    auto* text = Box("Label", canvas, {100, 1000, 600, 300})->gameObject().AddComponent<engine::Text>();
    text->text = "Coins 120 a lap";
    text->fontSize = 40;
    text->color = Color{0, 0, 0, 1};
    const std::vector<std::string> first = Lines(Drawn());
    ASSERT_EQ(first, Expected(*text));
    // A second draw with nothing changed must repeat the first, so a layout is already kept when
    // the change arrives.
    ASSERT_EQ(Lines(Drawn()), first);
    GetParam().change(*text);
    const std::vector<std::string> changed = Lines(Drawn());
    // Guards the test itself: a change with no visible effect would let a stale layout pass.
    EXPECT_NE(changed, first) << "the change must show";
    EXPECT_EQ(changed, Expected(*text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeptTextLayoutTest,
    testing::Values(LayoutChange{"WordsChangedNotTheirLength",
                                 [](engine::Text& t) { t.text = "Coins 450 a lap"; }},
                    LayoutChange{"LongerTextWraps",
                                 [](engine::Text& t) { t.text = "Coins 120 a lap and 30 more for the win"; }},
                    LayoutChange{"ColourFaded",
                                 [](engine::Text& t) {
                                     t.color = Color{0, 0, 0, 0.4f};
                                 }},
                    LayoutChange{"RichColourChanged",
                                 [](engine::Text& t) { t.text = "Coins <color=#FF0000>120</color> a lap"; }},
                    LayoutChange{"FontSizeChanged", [](engine::Text& t) { t.fontSize = 30; }},
                    LayoutChange{"BoxNarrowed",
                                 [](engine::Text& t) {
                                     t.rectTransform().SetSizeDelta({200, 300});
                                 }},
                    LayoutChange{"BestFitTurnedOn",
                                 [](engine::Text& t) {
                                     t.resizeTextForBestFit = true;
                                     // A ceiling above the set size of 40 gives best fit room to
                                     // pick a different one.
                                     t.resizeTextMaxSize = 90;
                                 }},
                    LayoutChange{"OverflowAllowed",
                                 [](engine::Text& t) {
                                     t.text = "Coins 120 a lap and 30 more for the win";
                                     t.rectTransform().SetSizeDelta({200, 300});
                                     t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
                                 }},
                    LayoutChange{"TintedByItsButton",
                                 [](engine::Text& t) {
                                     // The text's own colour field stays black; the tint reaches
                                     // the drawn colour through ApplyTint.
                                     t.tint = Color{0.5f, 0.5f, 0.5f, 0.5f};
                                 }},
                    LayoutChange{"WiderFontInstalled",
                                 [](engine::Text&) {
                                     // Nothing on the text itself changes here, so the kept layout
                                     // has to notice the new measure by other means. A character
                                     // now counts as wide as the font size: 15 of them at 40
                                     // measure 600.
                                     engine::TextMetrics::Install(
                                         [](std::string_view line, int size, bool) {
                                             return static_cast<float>(line.size() *
                                                                       static_cast<size_t>(size));
                                         },
                                         [](int size) { return static_cast<float>(size) * 1.4f; });
                                 }}),
    [](const testing::TestParamInfo<LayoutChange>& info) { return info.param.name; });

}  // namespace
}  // namespace frontend
