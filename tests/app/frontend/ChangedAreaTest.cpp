/*
 * Checks that redrawing only the changed parts of a frame gives the same pixels as drawing the
 * frame whole. Each case turns a Look into two boards, before and after a change; one output draws
 * the first and then patches it within the areas ChangedArea finds, another draws the second from
 * scratch, and the two surfaces are compared byte by byte. The cases also state whether the areas
 * must stay small or cover the whole output. A last test feeds hand-made lists and bounds straight
 * to ChangedArea.
 */
#include "app/frontend/ChangedArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "app/frontend/SdlRenderer.h"
#include "app/frontend/SdlSession.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Rect;

constexpr int kLogicalWidth = 540, kLogicalHeight = 960;
// Half the logical size on both axes, so a logical step of 37 lands on 18.5 output pixels.
constexpr int kWidth = 270, kHeight = 480;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Renderer = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

// What may differ between two frames of a board.
struct Look {
    float racerX = 100, racerTurn = 30;
    std::string coins = "1,250";
    float sparkAlpha = 0.8f;
    float rowY = 560;
    bool secondSpark = false;
    // The panel, grown, drawn over the racer.
    bool panelOnTop = false;
    Color background{0.2f, 0.3f, 0.25f, 1};
};

// A board: a panel, a racer with an outline and a label, a coin count, a dot, and a list row
// clipped to a box, as the game's frames hold them.
DrawList Board(const Look& look) {
    DrawList list;
    list.background = look.background;
    // Grown to 500, the panel reaches over the racer, whose box spans 400 to 460, so the order of
    // the two shows.
    const RectShape panel{Rect{0, 0, 540, look.panelOnTop ? 500.f : 200.f}, Color{0.1f, 0.1f, 0.4f, 1}, 20};
    if (!look.panelOnTop) list.AddRect(panel, "Panel");
    RectShape racer{
        Rect{look.racerX, 400, 120, 60}, Color{1, 0.5f, 0, 1}, 12, look.racerTurn, Color::White(), 4};
    racer.label = "38";
    list.AddRect(racer, "Racer");
    if (look.panelOnTop) list.AddRect(panel, "Panel");
    list.AddText({Rect{300, 800, 200, 60}, {{look.coins, Color::White(), 40, true}}, HorizontalAlign::Right},
                 "Coins");
    list.AddRect({Rect{400, 300, 16, 16}, Color{1, 1, 0.3f, look.sparkAlpha}, 8}, "Spark");
    // Put in between other commands, so those after it move down one place in the list while
    // staying the same.
    if (look.secondSpark) list.AddRect({Rect{150, 420, 30, 30}, Color{1, 1, 1, 0.7f}, 15}, "Spark2");
    // The clip is 200 wide against the row's 300, so the row's right part is cut off.
    list.PushClip(Rect{40, 500, 200, 120});
    list.AddText({Rect{40, look.rowY, 300, 50}, {{"Garage", Color{0, 0, 0, 1}, 36}}}, "Row");
    list.PopClip();
    // A dim over the lower board, as a tutorial lays it around its spotlight.
    list.AddRect({Rect{0, 700, 540, 260}, Color{0.1f, 0.05f, 0.3f, 0.6f}}, "Dim");
    return list;
}

struct Case {
    const char* name;
    std::function<void(Look&)> change;
    // Whether the change may be drawn in part, and not over the whole output.
    bool inPart;
};

class ChangedAreaTest : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    struct Output {
        // The order of the members matters: the renderer draws into the surface and the painter
        // uses the renderer, so they are built in this order and destroyed in reverse.
        Surface surface{SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888),
                        SDL_FreeSurface};
        Renderer renderer{SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer};
        SdlRenderer painter{renderer.get()};
    };

    static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
        // Compared row by row because a surface's pitch may be longer than the 270 x 4 = 1080
        // bytes of pixels in a row.
        for (int y = 0; y < kHeight; ++y)
            if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<const Uint8*>(b->pixels) + y * b->pitch, kWidth * 4) != 0)
                return false;
        return true;
    }

    // Returns nothing because the ASSERT macros leave the function with a bare return.
    void DrawChangedAreas(bool ownFills);

    SdlSession session{0};
    const ScreenMapping mapping{kLogicalWidth, kLogicalHeight, kWidth, kHeight};
};

// The frame after the change drawn over the one before in the changed areas only must be the
// frame drawn whole, pixel for pixel: also where the plain fills are written into the pixels
// directly rather than by the renderer.
TEST_P(ChangedAreaTest, DrawingTheChangedAreasGivesTheWholeFrame) {
    for (bool ownFills : {false, true}) {
        SCOPED_TRACE(ownFills ? "fills written directly" : "fills by the renderer");
        DrawChangedAreas(ownFills);
    }
}

void ChangedAreaTest::DrawChangedAreas(bool ownFills) {
    ASSERT_TRUE(session.ok()) << session.error();
    Look look;
    const DrawList before = Board(look);
    GetParam().change(look);
    const DrawList now = Board(look);

    Output kept, whole;
    ASSERT_TRUE(kept.renderer && whole.renderer) << SDL_GetError();
    // Set before the first draw so that both the old frame and the patches are filled the same
    // way.
    if (ownFills) kept.painter.DrawsInto(kept.surface.get());
    kept.painter.Draw(before, mapping);
    const std::vector<SDL_Rect> areas =
        ChangedArea::Between(before, kept.painter.Bounds(before, mapping), now,
                             kept.painter.Bounds(now, mapping), kWidth, kHeight);
    const std::vector<Rect> nowBounds = kept.painter.Bounds(now, mapping);
    for (const SDL_Rect& area : areas) kept.painter.DrawWithin(now, nowBounds, mapping, area);
    // Presenting flushes the renderer's queued drawing, so the surface holds the finished pixels
    // when compared.
    SDL_RenderPresent(kept.renderer.get());
    whole.painter.Draw(now, mapping);
    SDL_RenderPresent(whole.renderer.get());

    EXPECT_TRUE(SamePixels(kept.surface.get(), whole.surface.get()));
    ASSERT_FALSE(areas.empty());
    double covered = 0;
    for (const SDL_Rect& area : areas) covered += static_cast<double>(area.w) * area.h;
    // A quarter of 270 x 480 is 32,400 pixels. The dim alone takes 260 of the 960 logical rows,
    // about 27%, so a partial case fails if unchanged commands like it are redrawn whole.
    if (GetParam().inPart)
        EXPECT_LT(covered, 0.25 * kWidth * kHeight);
    else
        EXPECT_EQ(covered, double(kWidth) * kHeight);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedAreaTest,
                         testing::Values(Case{"RacerMovedAndTurned",
                                              [](Look& l) {
                                                  // Old and new places both need redrawing, or the old
                                                  // racer would be left standing.
                                                  l.racerX += 37;
                                                  l.racerTurn = 75;
                                              },
                                              true},
                                         Case{"CoinCountGrew", [](Look& l) { l.coins = "12,250,000"; }, true},
                                         Case{"SparkFaded", [](Look& l) { l.sparkAlpha = 0.3f; }, true},
                                         Case{"ClippedRowScrolled", [](Look& l) { l.rowY -= 45; }, true},
                                         Case{"SparkAddedOnTop", [](Look& l) { l.secondSpark = true; }, true},
                                         Case{"PanelDrawnOverTheRacer", [](Look& l) { l.panelOnTop = true; },
                                              false},
                                         Case{"BackgroundChanged",
                                              [](Look& l) {
                                                  l.background = Color{0.5f, 0.1f, 0.1f, 1};
                                              },
                                              false}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ChangedAreaOrderTest, KeptCommandsDrawnInAnotherOrderChangeTheWholeOutput) {
    DrawList before, now;
    // The two squares overlap from 50 to 100, so swapping them changes what is on top even though
    // neither command changed.
    before.AddRect({Rect{0, 0, 100, 100}, Color{1, 0, 0, 1}}, "A");
    before.AddRect({Rect{50, 50, 100, 100}, Color{0, 0, 1, 1}}, "B");
    now.AddRect({Rect{50, 50, 100, 100}, Color{0, 0, 1, 1}}, "B");
    now.AddRect({Rect{0, 0, 100, 100}, Color{1, 0, 0, 1}}, "A");
    const std::vector<Rect> bounds{Rect{0, 0, 100, 100}, Rect{50, 50, 100, 100}};
    const std::vector<SDL_Rect> areas = ChangedArea::Between(before, bounds, now, bounds, 400, 400);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].w * areas[0].h, 400 * 400);
    // A list compared with itself has nothing to redraw.
    EXPECT_TRUE(ChangedArea::Between(before, bounds, before, bounds, 400, 400).empty());
}

}  // namespace
}  // namespace frontend
