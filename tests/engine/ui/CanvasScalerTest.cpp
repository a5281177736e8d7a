/*
 * Checks how a canvas gets its scale factor from the screen size and its scaler, and how that
 * factor reaches the rectangles of the elements below it. Factors, the scaler found on an object
 * and the list of root canvases are kept between frames, so most tests first run a frame to fill
 * what is kept, then change one input and compare with the expected or freshly computed result.
 * Some checks read straight after the change, others after the next frame, which tells what must
 * follow at once and what is left to the frame's pass.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

struct ScalerCase {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;
};

// Reference 1080 x 1920.
const ScalerCase kCases[] = {
    {1080, 1920, 0, 1, {1080, 1920}},
    {1080, 1920, .5f, 1, {1080, 1920}},
    {1080, 1920, 1, 1, {1080, 1920}},
    {1536, 2048, 0, 1.422222f, {1080, 1440}},
    {1536, 2048, .5f, 1.231680f, {1247.08f, 1662.77f}},
    {1536, 2048, 1, 1.066667f, {1440, 1920}},
};

// The match blends the width ratio (0) with the height ratio (1). For 1536 x 2048 these are
// 1536/1080 = 1.4222 and 2048/1920 = 1.0667; halfway the factor is their geometric mean, the root
// of 1.5170, or 1.2317. The canvas size is the screen divided by the factor: 1536/1.2317 gives
// about 1247.
TEST(CanvasScaler, ScaleFactorAndCanvasSizeFromScreenAndMatch) {
    for (const ScalerCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        uitest::UiWorld ui(c.width, c.height);
        ui.scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(ui.scaler->ComputeScaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4);
        Vector2 size = ui.root->size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.02);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.02);

        // The canvas covers the screen; an element of canvas size s is s * scale pixels.
        auto* full = RectTransform::Create("Full", &ui.root->gameObject());
        full->StretchToParent();
        Rect screen = full->screenRect();
        EXPECT_NEAR(screen.x, 0, 0.02);
        EXPECT_NEAR(screen.y, 0, 0.02);
        EXPECT_NEAR(screen.width, c.width, 0.05);
        EXPECT_NEAR(screen.height, c.height, 0.05);
        // At match 0 on the 1536 x 2048 screen this box starts at 100 * 1.4222 = 142.2 pixels,
        // while its rectangle in the canvas keeps the plain numbers 100 and 300.
        auto* box = uitest::UiWorld::Box("Box", &ui.root->gameObject(), {100, 200, 300, 400});
        Rect r = box->screenRect();
        EXPECT_NEAR(r.x, 100 * c.scale, 0.05);
        EXPECT_NEAR(r.height, 400 * c.scale, 0.05);
        Rect inCanvas = box->canvasRect();
        EXPECT_NEAR(inCanvas.x, 100, 0.01);
        EXPECT_NEAR(inCanvas.width, 300, 0.01);
        // There and back: the screen point is divided by the factor, and converting the result
        // again must return the 1024 it came from.
        Vector2 p = ui.canvas->ScreenToCanvasPoint({768, 1024});
        EXPECT_NEAR(p.x, 768 / c.scale, 0.01);
        EXPECT_NEAR(ui.canvas->CanvasToScreenPoint(p).y, 1024, 0.01);
    }
}

TEST(CanvasScaler, FollowsAScreenResizeAndConstantPixelSize) {
    uitest::UiWorld ui;
    auto* box = uitest::UiWorld::Box("Box", &ui.root->gameObject(), {0, 0, 100, 100});
    // Twice the reference in both directions, so the factor is 2 whatever the match is, and 100
    // units become 200 pixels.
    engine::Screen::SetResolution(2160, 3840);
    ui.world.Frames(1);
    EXPECT_NEAR(box->screenRect().width, 200, 1e-3);
    EXPECT_NEAR(box->transform().position().x, 0, 1e-3);
    ui.scaler->SetUiScaleMode(engine::ScaleMode::ConstantPixelSize);
    ui.scaler->SetScaleFactor(3);
    // No frame runs after the mode change, so reading the rectangle must already use the new
    // factor. The canvas is then 2160/3 = 720 units wide.
    EXPECT_NEAR(box->screenRect().width, 300, 1e-3);
    EXPECT_NEAR(ui.root->size().x, 720, 1e-3);
}

// The factor is kept between frames; whatever it comes from changes it as a fresh reckoning would.
TEST(CanvasScaler, AKeptFactorFollowsEveryChangeOfItsInputs) {
    struct Case {
        const char* change;
        std::function<void(engine::CanvasScaler&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](engine::CanvasScaler&) {}},
        {"the screen", [](engine::CanvasScaler&) { engine::Screen::SetResolution(1536, 2048); }},
        {"the reference",
         [](engine::CanvasScaler& s) {
             s.SetReferenceResolution({720, 1280});
         }},
        {"the match", [](engine::CanvasScaler& s) { s.SetMatchWidthOrHeight(0.75f); }},
        {"the mode, and back",
         [](engine::CanvasScaler& s) {
             s.SetUiScaleMode(engine::ScaleMode::ConstantPixelSize);
             s.SetScaleFactor(3);
             // Asking for the factor in between makes the scaler work it out for this mode.
             // Switching back must then drop the 3 and reckon from the screen again.
             EXPECT_EQ(s.ComputeScaleFactor(), 3);
             s.SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        uitest::UiWorld ui(1080, 1920);
        auto* box = uitest::UiWorld::Box("Box", &ui.root->gameObject(), {0, 0, 100, 100});
        // Lets the canvas settle with its first factor, so that the change has an older result to
        // replace.
        ui.world.Frames(1);
        c.apply(*ui.scaler);
        // Reckoned from the inputs alone, without anything kept. With the reference at 720 x 1280,
        // both ratios are 1.5 and the box becomes 150 pixels wide.
        const float fresh = engine::CanvasScaler::ScaleFor(
            {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)},
            ui.scaler->referenceResolution(), ui.scaler->matchWidthOrHeight());
        // Read before the next frame: scaler and canvas must both give the new factor at once, and
        // exactly, not just nearly.
        EXPECT_EQ(ui.scaler->ComputeScaleFactor(), fresh);
        EXPECT_EQ(ui.canvas->scaleFactor(), fresh);
        ui.world.Frames(1);
        EXPECT_NEAR(box->screenRect().width, 100 * fresh, 1e-3);
    }
}

// The canvas keeps the scaler it found on its object; scalers added, destroyed or switched off
// later set the factor as a fresh look-up would.
TEST(CanvasScaler, TheCanvasFollowsScalersAddedAndDestroyedOnItsObject) {
    using engine::CanvasScaler;
    // Adds a scaler with a fixed factor that does not depend on the screen, so the number on the
    // canvas tells which scaler set it.
    auto pixels = [](engine::GameObject& o, float factor) {
        auto* s = o.AddComponent<CanvasScaler>();
        s->SetUiScaleMode(engine::ScaleMode::ConstantPixelSize);
        s->SetScaleFactor(factor);
        return s;
    };
    struct Case {
        const char* change;
        std::function<void(uitest::UiWorld&)> apply;
        float factor;
    };
    // The starting scaler gives 2160/1080 = 2 and a canvas without a working scaler gives 1. While
    // two scalers stand on the object the first one rules; the second takes over once the first is
    // destroyed.
    const Case cases[] = {
        {"nothing", [](uitest::UiWorld&) {}, 2},
        {"destroyed", [](uitest::UiWorld& ui) { engine::GameObject::Destroy(ui.scaler); }, 1},
        {"switched off", [](uitest::UiWorld& ui) { ui.scaler->SetEnabled(false); }, 1},
        {"another added after it", [&](uitest::UiWorld& ui) { pixels(ui.root->gameObject(), 3); }, 2},
        {"destroyed, another added",
         [&](uitest::UiWorld& ui) {
             engine::GameObject::Destroy(ui.scaler);
             // This frame lets the canvas go without a scaler first, so the new one has to be
             // found afterwards.
             ui.world.Frames(1);
             pixels(ui.root->gameObject(), 3);
         },
         3},
        {"another added, then it destroyed",
         [&](uitest::UiWorld& ui) {
             pixels(ui.root->gameObject(), 4);
             engine::GameObject::Destroy(ui.scaler);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        uitest::UiWorld ui(2160, 3840);
        auto* box = uitest::UiWorld::Box("Box", &ui.root->gameObject(), {0, 0, 100, 100});
        ui.world.Frames(1);
        // Makes sure the canvas has taken up its first scaler; without that the changes below
        // would prove little.
        ASSERT_EQ(ui.canvas->scaleFactor(), 2);
        c.apply(ui);
        ui.world.Frames(1);
        EXPECT_EQ(ui.canvas->scaleFactor(), c.factor);
        EXPECT_NEAR(box->screenRect().width, 100 * c.factor, 1e-3);
    }
    // A canvas that had none takes one added later.
    uitest::UiWorld ui(2160, 3840);
    // A canvas on an object without a scaler, which therefore starts at factor 1.
    auto* bare = engine::RectTransform::Create("Bare");
    auto* canvas = bare->gameObject().AddComponent<engine::Canvas>();
    ui.world.Frames(1);
    EXPECT_EQ(canvas->scaleFactor(), 1);
    pixels(bare->gameObject(), 5);
    ui.world.Frames(1);
    EXPECT_EQ(canvas->scaleFactor(), 5);
}

}  // namespace

// The frame's pass keeps its list of root canvases while nothing that makes a root changed; every
// change that makes one is followed: a screen change then reaches it without anyone asking for
// its rectangle.
TEST(CanvasScaler, TheFramesPassReachesEveryCanvasThatBecameARoot) {
    // The canvas under watch is either made by the case itself or set up before it, as the case
    // needs.
    struct Scene {
        uitest::UiWorld ui;
        engine::Canvas* watched = nullptr;
    };
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
    };
    const Case cases[] = {
        {"a canvas is created", [](Scene& s) { s.ui.Canvas("Late", 1, &s.watched); }},
        {"the canvas above a nested one is disabled", [](Scene& s) { s.ui.canvas->SetEnabled(false); }},
        {"a nested canvas is moved to the top",
         [](Scene& s) { s.watched->gameObject().SetParent(nullptr, false); }},
        {"a root canvas comes back on", [](Scene& s) { s.watched->gameObject().SetActive(true); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].change);
        Scene s;
        // The set-up goes by position in the table: cases 1 and 2 need a canvas nested under the
        // root, case 3 one that was a root and was then switched off. Reordering the cases means
        // changing these numbers.
        if (i == 1 || i == 2) {
            s.ui.Canvas("Nested", 1, &s.watched)->gameObject().SetParent(&s.ui.root->gameObject(), false);
        } else if (i == 3) {
            s.ui.Canvas("Away", 1, &s.watched);
            // One frame with the canvas active, so that the pass has known it as a root before it
            // goes away.
            s.ui.world.Frames(1);
            s.watched->gameObject().SetActive(false);
        }
        // The pass builds its list here, before the watched canvas is a root. A list that was not
        // renewed after the change would miss it.
        s.ui.world.Frames(1);
        cases[i].apply(s);
        s.ui.world.Frames(1);
        engine::Screen::SetResolution(2160, 3840);
        s.ui.world.Frames(1);
        // The scale is read from the transform and no rectangle is asked for, so it must have been
        // set by the frame's pass. 2160 x 3840 is twice the reference, hence 2.
        EXPECT_EQ(s.watched->transform().localScale(), (engine::Vector3{2, 2, 1}));
    }
}

// A root canvas left as it was placed is not placed again each frame; whatever is written to its
// rectangle or its transform is put right by the frame's pass all the same.
TEST(CanvasScaler, TheFramesPassPutsRightWhatIsWrittenToARootCanvas) {
    using engine::Vector2;
    using engine::Vector3;
    struct Case {
        const char* change;
        std::function<void(engine::RectTransform&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](engine::RectTransform&) {}},
        {"its size",
         [](engine::RectTransform& r) {
             r.SetSizeDelta({10, 10});
         }},
        {"its pivot",
         [](engine::RectTransform& r) {
             r.SetPivot({0, 0});
         }},
        {"its anchors",
         [](engine::RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 1});
         }},
        {"its anchored position",
         [](engine::RectTransform& r) {
             r.SetAnchoredPosition({5, 5});
         }},
        {"its transform's scale",
         [](engine::RectTransform& r) {
             r.transform().SetLocalScale({1, 1, 1});
         }},
        {"its transform's position",
         [](engine::RectTransform& r) {
             r.transform().SetLocalPosition({3, 4, 0});
         }},
        {"its transform's turn", [](engine::RectTransform& r) { r.transform().SetLocalEulerZ(90); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        uitest::UiWorld ui(2160, 3840);
        // The first frame places the canvas and the second finds it unchanged, so the pass is
        // already leaving it alone when the write comes.
        ui.world.Frames(2);
        c.apply(*ui.root);
        ui.world.Frames(1);
        // The same state is expected whatever was written: 2160 x 3840 at factor 2 gives 1080 x
        // 1920 units, and with the pivot in the middle the position is half the screen in pixels,
        // 1080 and 1920.
        EXPECT_EQ(ui.root->sizeDelta(), (Vector2{1080, 1920}));
        EXPECT_EQ(ui.root->pivot(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(ui.root->anchorMax(), (Vector2{0, 0}));
        EXPECT_EQ(ui.root->transform().localScale(), (Vector3{2, 2, 1}));
        EXPECT_EQ(ui.root->transform().localPosition(), (Vector3{1080, 1920, 0}));
        EXPECT_EQ(ui.root->transform().localEulerZ(), 0);
    }
}
