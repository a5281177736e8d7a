/*
 * Checks that a change to the interface is laid out as soon as a raycast or the draw list asks for
 * it, without a frame in between. A row of one text and two pictures is centred by a horizontal
 * group, so a change to the row, the text or the screen moves the first picture, B. The tests
 * compare B's left edge with a position computed separately from the row's width, the text's
 * preferred width and the canvas scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

// A row centred along the bottom of the screen, laid out by a horizontal group from the
// children's preferred widths: a text A, then pictures B and C of 300 units each.
struct Row {
    uitest::UiWorld ui;
    RectTransform* row = nullptr;
    engine::Text* a = nullptr;
    engine::Image* b = nullptr;

    Row() {
        row = RectTransform::Create("Row", &ui.root->gameObject());
        // The row takes its width from the canvas, so a new screen size or new anchors change the
        // space the children are centred in.
        row->SetAnchors({0, 0}, {1, 0});
        row->SetPivot({0.5f, 0});
        row->SetSizeDelta({0, 200});
        auto* group = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        group->childAlignment = engine::TextAnchor::LowerCenter;
        group->childForceExpandWidth = false;
        a = RectTransform::Create("A", &row->gameObject())->gameObject().AddComponent<engine::Text>();
        a->text = "Coins";
        a->fontSize = 40;
        b = Picture("B");
        Picture("C");
        // The first layout is settled here, so what a test sees later comes from its own change.
        ui.world.Frames(1);
    }
    engine::Image* Picture(const char* name) {
        auto* rt = RectTransform::Create(name, &row->gameObject());
        rt->gameObject().AddComponent<engine::LayoutElement>()->preferredWidth = 300;
        return rt->gameObject().AddComponent<engine::Image>();
    }
    // Where B's left edge belongs on the screen, worked out from the inputs alone.
    float ExpectedLeftOfB() const {
        // The layout is in canvas units while screen rectangles are in pixels, so the offset
        // inside the row is scaled before it is added.
        const float scale = ui.canvas->scaleFactor();
        const float widthA = a->gameObject().activeInHierarchy() ? a->preferredWidth() : 0;
        const float content = widthA + 2 * 300;
        // On a 1080 wide row B starts at (1080 - 600 - widthA) / 2 + widthA = 240 + widthA / 2.
        // Hiding A therefore moves B to 240, and a longer text moves it right by half of the added
        // width.
        const float start = (row->rect().width - content) / 2;
        return row->screenRect().x + (start + widthA) * scale;
    }
    float LeftOfB() const { return b->gameObject().GetComponent<RectTransform>()->screenRect().x; }
    float MiddleOfRow() const {
        const engine::Rect r = row->screenRect();
        return r.y + r.height / 2;
    }
};

TEST(LayoutOnDemandTest, AChangeIsLaidOutBeforeTheNextRaycastAndDraw) {
    struct Case {
        const char* name;
        std::function<void(Row&)> change;
    };
    const std::vector<Case> cases = {
        {"a rectangle's anchors",
         [](Row& r) {
             r.row->SetAnchors({0, 0}, {0.8f, 0});
         }},
        {"an active flag", [](Row& r) { r.a->gameObject().SetActive(false); }},
        {"a text", [](Row& r) { r.a->text = "Coins earned today"; }},
        {"the screen size", [](Row&) { engine::Screen::SetResolution(1440, 1920); }},
    };
    for (const Case& c : cases) {
        for (const bool drawFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (drawFirst ? ", drawn first" : ", raycast first"));
            // A fresh row for both orders makes sure that the first query after the change, and
            // not an earlier one, has to bring the layout up to date.
            Row r;
            const float before = r.LeftOfB();
            ASSERT_NEAR(before, r.ExpectedLeftOfB(), 0.5f);
            c.change(r);
            const float expected = r.ExpectedLeftOfB();
            // If B hardly moved, an outdated layout could pass the checks below.
            ASSERT_GT(std::abs(expected - before), 10) << "the change moves B";
            // No frame runs in between: the layout must come on demand.
            if (drawFirst) {
                // The draw list has to be asked for before B's rectangle is read, as it is the
                // query under test.
                std::vector<engine::Graphic*> drawn = engine::Canvas::GraphicsInDrawOrder();
                EXPECT_NE(std::find(drawn.begin(), drawn.end(), r.b), drawn.end());
                EXPECT_NEAR(r.LeftOfB(), expected, 0.5f);
            } else {
                const float y = r.MiddleOfRow();
                // The two points lie 3 pixels either side of the expected edge, so an outdated
                // position fails at least one of them or the comparison that follows.
                EXPECT_EQ(r.ui.TopHit({expected + 3, y}), "B");
                EXPECT_NE(r.ui.TopHit({expected - 3, y}), "B");
                EXPECT_NEAR(r.LeftOfB(), expected, 0.5f);
            }
        }
    }
}

// Nothing changed: frames and queries leave the laid-out rectangles as they are.
TEST(LayoutOnDemandTest, AFrameWithoutChangesKeepsTheLayout) {
    Row r;
    const float left = r.LeftOfB();
    r.ui.world.Frames(3);
    EXPECT_EQ(r.ui.TopHit({left + 3, r.MiddleOfRow()}), "B");
    EXPECT_NEAR(r.LeftOfB(), left, 1e-3f);
}

}  // namespace
