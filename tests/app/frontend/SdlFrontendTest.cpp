/*
 * Builds a scene of engine objects, saves it through SdlFrontend and checks the pixels of the PNG.
 * This covers the path from canvases, images and text to the finished picture. Positions are given
 * in canvas units and probed in screen pixels, which are half as many each way.
 */
#include "app/frontend/SdlFrontend.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "SceneFixture.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace frontend {
namespace {

using engine::Color;

// The SceneFixture base sets the 540 x 960 screen in its constructor, before SetUp and the test
// body run.
class SdlFrontendTest : public testing::Test, protected test::SceneFixture {
  protected:
    // The 1 replaces any driver set in the environment; TearDown then removes the variable
    // altogether.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
    ::test::TempDir dir;

    // Red, green and blue of a pixel of the picture, y from the bottom.
    static std::array<int, 3> Pixel(SDL_Surface* rgba, int x, int y) {
        // Reads four bytes a pixel in red, green, blue, alpha order, so the surface must already
        // be converted to RGBA32.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

TEST_F(SdlFrontendTest, ScreenshotShowsTheSceneAtTheScreenSize) {
    auto* canvas = Canvas("Canvas", 0);
    ImageBox("Panel", canvas, {0, 0, 1080, 400}, Color{0, 0, 1, 1});
    // The higher sorting order puts this canvas over the panel's.
    auto* over = Canvas("Over", 3);
    ImageBox("Badge", over, {100, 100, 200, 200}, Color{1, 0, 0, 1});
    auto* group = Box("Group", over, {0, 0, 1080, 1920});
    // The veil's own colour is opaque; its fading comes only from this parent group.
    group->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    ImageBox("Veil", group, {600, 100, 200, 200}, Color{1, 1, 1, 1});
    ImageBox("Gone", over, {600, 1000, 200, 200}, Color{1, 1, 0, 1})->gameObject().SetActive(false);
    auto* title = Box("Title", canvas, {0, 1500, 1080, 200})->gameObject().AddComponent<engine::Text>();
    title->text = "Hangar";
    title->fontSize = 120;
    title->alignment = engine::TextAnchor::MiddleCenter;
    title->color = Color::White();
    world.Frames(1);

    std::string path = (dir.path() / "scene.png").string(), error;
    SdlFrontend frontend;
    ASSERT_TRUE(frontend.SaveScreenshot(path, error)) << error;

    SdlSession session(0);
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << IMG_GetError();
    SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    // The picture takes the screen's size, not the canvases' 1080 x 1920.
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    // Canvas units are two pixels here: the badge covers (50..150, 50..150) over the panel.
    EXPECT_EQ(Pixel(picture.get(), 100, 100), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Pixel(picture.get(), 200, 100), (std::array<int, 3>{0, 0, 255}));
    // Half-faded white over blue.
    auto veil = Pixel(picture.get(), 350, 100);
    // Red goes from 0 halfway to 255, while blue is 255 in both layers and stays there.
    EXPECT_NEAR(veil[0], 128, 2);
    EXPECT_NEAR(veil[2], 255, 2);
    // The inactive square is not drawn; the title is, in white, across the middle of its box.
    auto gone = Pixel(picture.get(), 350, 550);
    EXPECT_NE(gone, (std::array<int, 3>{255, 255, 0}));
    // Only pure white counts, so softened glyph edges are left out. The title's box, 1500 to 1700
    // in canvas units, is rows 750 to 850 here.
    int white = 0;
    for (int x = 0; x < 540; ++x)
        for (int y = 750; y < 850; ++y)
            white += Pixel(picture.get(), x, y) == std::array<int, 3>{255, 255, 255};
    EXPECT_GT(white, 500);
}

}  // namespace
}  // namespace frontend
