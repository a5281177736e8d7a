/*
 * Checks where the vertical, horizontal and grid groups place their children, and how a fitter and
 * a text feed sizes into the layout. The tests build a container, add a group and children with
 * preferred sizes, then run the layout either with an immediate rebuild or by letting a frame
 * pass. The resulting rectangles are turned into coordinates from the parent's top-left corner, so
 * the expected numbers read in the order the children are laid out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::GameObject;
using engine::LayoutElement;
using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;

// A child's rectangle measured from the top-left corner of its parent, y downwards.
Rect FromTopLeft(const RectTransform& child) {
    // Both rectangles are in the parent's own space, where y points up and the origin is the
    // parent's pivot. In a 300 x 1000 container with a middle pivot the top is at 500, so a child
    // whose top is at 480 gets y = 20.
    Rect parent = child.parentRectTransform()->rect();
    Rect r = child.rectInParent();
    return {r.x - parent.x, parent.yMax() - r.yMax(), r.width, r.height};
}

void ExpectRects(const std::vector<RectTransform*>& children, const std::vector<Rect>& expected) {
    // A mismatch returns from this helper before the loop could index past the shorter list; the
    // calling test still goes on.
    ASSERT_EQ(children.size(), expected.size());
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        Rect r = FromTopLeft(*children[i]);
        EXPECT_NEAR(r.x, expected[i].x, 1e-3);
        EXPECT_NEAR(r.y, expected[i].y, 1e-3);
        EXPECT_NEAR(r.width, expected[i].width, 1e-3);
        EXPECT_NEAR(r.height, expected[i].height, 1e-3);
    }
}

class Layout : public ::testing::Test {
  protected:
    uitest::UiWorld ui;

    RectTransform* Container(float w, float h) {
        auto* rt = RectTransform::Create("Container", &ui.root->gameObject());
        rt->SetSizeDelta({w, h});
        return rt;
    }
    std::vector<RectTransform*> Children(RectTransform* parent, const std::vector<float>& preferred,
                                         bool vertical) {
        std::vector<RectTransform*> out;
        for (float p : preferred) {
            auto* rt = RectTransform::Create("Child", &parent->gameObject());
            // The child's own size differs from the preferred sizes the tests pass, so the result
            // shows which of the two the group used.
            rt->SetSizeDelta({50, 30});
            auto* e = rt->gameObject().AddComponent<LayoutElement>();
            (vertical ? e->preferredHeight : e->preferredWidth) = p;
            out.push_back(rt);
        }
        return out;
    }
};

TEST_F(Layout, VerticalGroupStacksWithPaddingAndSpacing) {
    RectTransform* box = Container(300, 1000);
    auto* group = box->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the children start at x 10 and y 20, and are 300 - 10
    // - 10 = 280 wide. The second child starts at 20 + 100 + 15 = 135, the third at 135 + 50 + 15
    // = 200.
    group->padding = {10, 10, 20, 0};
    group->spacing = 15;
    // Without this the height left over in the 1000 high box would be shared out among the
    // children.
    group->childForceExpandHeight = false;
    auto children = Children(box, {100, 50, 80}, true);
    // Neither the inactive child nor the one that ignores the layout may take up room or spacing,
    // so the preferred height below counts three children and two gaps.
    auto* skipped = RectTransform::Create("Hidden", &box->gameObject());
    skipped->gameObject().SetActive(false);
    auto* free = RectTransform::Create("Free", &box->gameObject());
    free->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    free->SetAnchoredPosition({7, 7});

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    ExpectRects(children, {{10, 20, 280, 100}, {10, 135, 280, 50}, {10, 200, 280, 80}});
    EXPECT_NEAR(free->anchoredPosition().x, 7, 1e-6);
    EXPECT_NEAR(group->PreferredSize(engine::Axis::Vertical), 20 + 100 + 15 + 50 + 15 + 80, 1e-3);
}

TEST_F(Layout, HorizontalGroupAlignmentExpansionAndSizeControl) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, expandWidth;
        std::vector<Rect> expected;
    };
    // Three children of 100 and two gaps of 10 take 320 of the 500, leaving 180. Centring puts
    // half of that, 90, before the first child; expanding gives each child a third, making it 160
    // wide. Without width control the children keep their own 50, while their height still fills
    // the row.
    const Case cases[] = {
        {"left",
         TextAnchor::UpperLeft,
         true,
         false,
         {{0, 0, 100, 100}, {110, 0, 100, 100}, {220, 0, 100, 100}}},
        {"centre",
         TextAnchor::UpperCenter,
         true,
         false,
         {{90, 0, 100, 100}, {200, 0, 100, 100}, {310, 0, 100, 100}}},
        {"expand",
         TextAnchor::UpperLeft,
         true,
         true,
         {{0, 0, 160, 100}, {170, 0, 160, 100}, {340, 0, 160, 100}}},
        {"own size",
         TextAnchor::UpperLeft,
         false,
         false,
         {{0, 0, 50, 100}, {60, 0, 50, 100}, {120, 0, 50, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* row = Container(500, 100);
        auto* group = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        group->spacing = 10;
        group->childAlignment = c.alignment;
        group->childControlWidth = c.controlWidth;
        group->childForceExpandWidth = c.expandWidth;
        auto children = Children(row, {100, 100, 100}, false);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        ExpectRects(children, c.expected);
    }
}

TEST_F(Layout, GridFillsRowsByTheWidth) {
    // Three cells and two gaps need 320 of the 350, a fourth would need 430, so the fourth cell
    // starts a new row at y = 50 + 5.
    RectTransform* box = Container(350, 400);
    auto* grid = box->gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(RectTransform::Create("Cell", &box->gameObject()));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    ExpectRects(
        cells, {{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 55, 100, 50}, {110, 55, 100, 50}});
    // Five cells make two rows: 50 + 5 + 50.
    EXPECT_NEAR(grid->PreferredSize(engine::Axis::Vertical), 105, 1e-3);
}

TEST_F(Layout, FitterGrowsContentWithItsRowsAndTextSizesItsCell) {
    RectTransform* content = Container(300, 10);
    auto* group = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {0, 0, 5, 5};
    group->spacing = 10;
    group->childForceExpandHeight = false;
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::FitMode::PreferredSize;
    Children(content, {40, 40, 40, 40, 40}, true);
    // No rebuild is forced here: an ordinary frame has to run the group and the fitter.
    ui.world.Frames(1);
    // Five rows, the four gaps between them, and the padding of 5 at top and bottom replace the
    // starting height of 10.
    EXPECT_NEAR(content->size().y, 5 * 40 + 4 * 10 + 10, 1e-3);

    RectTransform* row = Container(500, 50);
    auto* h = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    // With expansion on, the single label would be stretched over the row and its own width could
    // not be seen.
    h->childForceExpandWidth = false;
    auto* label = RectTransform::Create("Label", &row->gameObject());
    auto* text = label->gameObject().AddComponent<engine::Text>();
    // The tags must not add to the width: the label is expected to be as wide as the four letters
    // alone.
    text->text = "<b>abcd</b>";
    text->fontSize = 20;
    ui.world.Frames(1);
    EXPECT_NEAR(label->size().x, engine::TextMetrics::LineWidth("abcd", 20, true), 1e-3);
}

}  // namespace
