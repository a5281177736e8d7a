/*
 * Draws small scenes to PNG files through Screenshot, loads them back and checks single pixels, so
 * the whole path from DrawList to file on disk is covered without a window. Most tests build a
 * DrawList, save it, open an SdlSession, wrap the file in a Picture and probe it with ExpectColour
 * or ChangedPixels. The expected colours are worked out by hand from the list's colours, alphas
 * and coordinates. The last two tests write no picture: they check how many fonts FontBook opens
 * and that TextCache evicts and redraws texts.
 */
#include "app/frontend/Screenshot.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/frontend/SdlSession.h"
#include "app/frontend/TextCache.h"
#include "support/TestWorld.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Rect;

// Channels are ints from 0 to 255, so a failure message prints them as numbers and not as
// characters.
struct Rgba {
    int r, g, b, a;
};

// A picture read back from a PNG, addressed in logical pixels (origin bottom-left).
class Picture {
  public:
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which At
    // relies on. A file that can't be loaded leaves the surface null, so check ok() before calling
    // anything else.
    explicit Picture(const std::string& path) : surface_(nullptr, SDL_FreeSurface) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgba At(int x, int y) const {
        // Surface rows run from the top, so y is flipped: in a picture 480 high, y = 5 is row 474.
        // The pitch is the row length in bytes and may include padding, so it can't be replaced by
        // width * 4. There is no bounds check.
        const auto* row =
            static_cast<const Uint8*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

  private:
    SurfacePtr surface_;
};

// The tolerance covers rounding and, where a test widens it, softened edges. Alpha has none: a
// saved picture must be fully opaque even where see-through shapes were drawn.
void ExpectColour(const Picture& picture, int x, int y, Rgba expected, int tolerance = 2) {
    Rgba got = picture.At(x, y);
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " is " << got.r << "," << got.g << ","
                                    << got.b << "," << got.a);
    EXPECT_NEAR(got.r, expected.r, tolerance);
    EXPECT_NEAR(got.g, expected.g, tolerance);
    EXPECT_NEAR(got.b, expected.b, tolerance);
    EXPECT_EQ(got.a, 255);
}

class ScreenshotTest : public testing::Test {
  protected:
    // The 0 keeps a video driver already set in the environment; the dummy one is only the
    // default.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }
    test::TempDir dir;

    // A small scene of shapes and texts on a dark ground, 270 x 480 logical pixels.
    static DrawList Scene() {
        DrawList list;
        list.background = Color{0.2f, 0.2f, 0.2f, 1};
        list.AddRect({Rect{20, 20, 100, 60}, Color{1, 0, 0, 1}, 10});
        list.AddRect({Rect{70, 20, 100, 60}, Color{1, 1, 1, 0.5f}});
        RectShape bar{Rect{20, 120, 200, 40}, Color{0, 1, 0, 1}, 8};
        // Half of the 200-wide bar is filled from the left, so green covers x = 20 to 120 and the
        // ground shows from there to 220.
        bar.fill = {FillMethod::Horizontal, 0.5f, 0, true};
        list.AddRect(bar);
        // Only x = 20 to 70 of the 150-wide blue shape passes this clip. The pop must follow it,
        // or the badge and the title would be clipped too.
        list.PushClip(Rect{20, 200, 50, 50});
        list.AddRect({Rect{20, 200, 150, 50}, Color{0, 0, 1, 1}});
        list.PopClip();
        RectShape badge{Rect{180, 200, 70, 70}, Color{0.2f, 0.4f, 0.9f, 1}, 14};
        badge.outline = Color{1, 1, 1, 1};
        badge.outlineWidth = 4;
        badge.label = "12";
        list.AddRect(badge);
        TextBlock title{Rect{10, 400, 250, 60},
                        {{"Hangar ", Color::White(), 36, true}, {"42", Color{1, 0.8f, 0, 1}, 28}}};
        title.horizontal = HorizontalAlign::Center;
        title.vertical = VerticalAlign::Middle;
        list.AddText(title);
        return list;
    }

    // Counts the pixels in the box that differ from the ground by more than 30, summed over red,
    // green and blue. Text is checked this way because the exact pixels of its glyphs depend on
    // the font. The box's right and top edges are excluded.
    int ChangedPixels(const Picture& p, Rect box, Rgba ground) {
        int changed = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x) {
                Rgba c = p.At(x, y);
                changed +=
                    std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 30;
            }
        return changed;
    }
};

TEST_F(ScreenshotTest, WritesThePngOfASceneAndReadsItBack) {
    std::string path = (dir.path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::SaveList(Scene(), 270, 480, path, &error)) << error;
    // A successful save may leave no partial file beside the picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // Declared before the picture, so that the picture's surface is freed while the session is
    // still open.
    SdlSession session(0);
    Picture picture(path);
    ASSERT_TRUE(picture.ok()) << IMG_GetError();
    EXPECT_EQ(picture.width(), 270);
    EXPECT_EQ(picture.height(), 480);
    // 0.2 * 255 = 51.
    Rgba ground{51, 51, 51, 255};
    ExpectColour(picture, 5, 5, ground);
    ExpectColour(picture, 40, 50, {255, 0, 0, 255});
    // Half-transparent white over red, and over the ground.
    ExpectColour(picture, 100, 50, {255, 128, 128, 255});
    // Halfway from the ground's 51 to 255 is 153.
    ExpectColour(picture, 150, 50, {153, 153, 153, 255});
    // Rounded corner: the very corner of the red shape stays ground.
    ExpectColour(picture, 21, 21, ground);
    // The bar shows its left half only.
    ExpectColour(picture, 60, 140, {0, 255, 0, 255});
    ExpectColour(picture, 180, 140, ground);
    // The clip cuts the blue shape at x = 70.
    ExpectColour(picture, 40, 225, {0, 0, 255, 255});
    ExpectColour(picture, 120, 225, ground);
    // Outline, body, and a white label in the middle of the badge.
    ExpectColour(picture, 215, 201, {255, 255, 255, 255}, 40);
    // Ten pixels in from the left edge, so past the 4-pixel outline and left of the label.
    ExpectColour(picture, 190, 215, {51, 102, 230, 255});
    EXPECT_GT(ChangedPixels(picture, Rect{195, 215, 40, 40}, {51, 102, 230, 255}), 20);
    EXPECT_GT(ChangedPixels(picture, Rect{10, 400, 250, 60}, ground), 100);
    // An empty strip below the title must count zero, which shows that the counts above come from
    // the text and not from noise in the ground.
    EXPECT_EQ(ChangedPixels(picture, Rect{10, 300, 250, 60}, ground), 0);
}

// A round hole's shape fills the corners of its square outside the circle and leaves the circle
// clear; a wider one leaves a rounded stadium clear.
TEST_F(ScreenshotTest, RoundHoleFillsOnlyTheCornersOutsideTheCircle) {
    DrawList list;
    list.background = Color{0.2f, 0.2f, 0.2f, 1};
    RectShape square{Rect{20, 20, 100, 100}, Color{1, 0, 0, 1}};
    square.roundHole = true;
    list.AddRect(square);
    RectShape wide{Rect{20, 200, 200, 80}, Color{0, 0, 1, 1}};
    wide.roundHole = true;
    list.AddRect(wide);
    std::string path = (dir.path() / "hole.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::SaveList(list, 270, 480, path, &error)) << error;
    SdlSession session(0);
    Picture picture(path);
    ASSERT_TRUE(picture.ok()) << IMG_GetError();
    const Rgba ground{51, 51, 51, 255};
    // The circle has centre (70, 70) and radius 50. (22, 22) is about 68 away, so it is filled;
    // (100, 100) below is about 42 away, so it stays clear.
    for (auto [x, y] : {std::pair{22, 22}, {117, 22}, {22, 117}, {117, 117}})
        ExpectColour(picture, x, y, {255, 0, 0, 255}, 10);
    for (auto [x, y] : {std::pair{70, 70}, {70, 25}, {25, 70}, {100, 100}})
        ExpectColour(picture, x, y, ground, 10);
    ExpectColour(picture, 150, 70, ground);  // nothing outside the square
    // The stadium's left end is a circle of radius 40 about (60, 240); this corner pixel is about
    // 54 from it, so it is filled.
    ExpectColour(picture, 22, 202, {0, 0, 255, 255}, 10);
    ExpectColour(picture, 120, 240, ground, 10);
    ExpectColour(picture, 120, 205, ground, 10);  // straight along the long sides
}

// A spotlight's dim is its round hole's square with plain pieces around it; off the pixel grid
// their shared edges must not show as lighter seams.
TEST_F(ScreenshotTest, PiecesOfADimMeetWithoutSeams) {
    DrawList list;
    list.background = Color::White();
    const Color dim{0, 0, 0, 0.6f};
    // The square ends at x = 140.4 and y = 200.6, and its neighbours start at exactly those
    // values, so the shared edges fall inside a pixel.
    RectShape hole{Rect{40.4f, 100.6f, 100, 100}, dim};
    hole.roundHole = true;
    list.AddRect(hole);
    list.AddRect({Rect{140.4f, 100.6f, 80, 100}, dim});
    list.AddRect({Rect{40.4f, 200.6f, 180, 60}, dim});
    list.AddRect({Rect{0, 100.6f, 40.4f, 160}, dim});
    std::string path = (dir.path() / "dim.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::SaveList(list, 270, 480, path, &error)) << error;
    SdlSession session(0);
    Picture picture(path);
    ASSERT_TRUE(picture.ok()) << IMG_GetError();
    // 255 * (1 - 0.6) = 102. If two pieces each blended their own part of a shared pixel, 0.4 and
    // 0.6 of it, the result would be 255 * 0.76 * 0.64, about 124: a light seam well outside the
    // tolerance of 3.
    const Rgba dimmed{102, 102, 102, 255};
    // Across the square's edges beside its filled corners, and where two plain pieces meet.
    for (int y : {103, 197})
        for (int x : {39, 40, 41, 139, 140, 141}) ExpectColour(picture, x, y, dimmed, 3);
    for (int x : {43, 137, 160, 200})
        for (int y : {199, 200, 201}) ExpectColour(picture, x, y, dimmed, 3);
}

TEST_F(ScreenshotTest, ScalesAndCentresTheScreenBetweenBars) {
    DrawList list;
    list.background = Color{0, 0, 1, 1};
    // The bottom-left quarter of the screen. At scale 0.5 it lands on x = 82.5 to 150 and y = 0 to
    // 120 of the picture.
    list.AddRect({Rect{0, 0, 135, 240}, Color{1, 0, 0, 1}});
    std::string error;
    // 270 x 480 logical on a 300 x 240 picture: scale 0.5, bars 82.5 pixels wide.
    SurfacePtr surface = Screenshot::Render(list, 270, 480, 300, 240, &error);
    ASSERT_TRUE(surface) << error;
    std::string path = (dir.path() / "bars.png").string();
    ASSERT_TRUE(Screenshot::SavePng(surface.get(), path, &error)) << error;
    SdlSession session(0);
    Picture picture(path);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), 300);
    // Probes here are in pixels of the 300 x 240 picture, not logical ones. The screen spans x =
    // 82.5 to 217.5, and the bars beside it are black, not the list's blue background.
    ExpectColour(picture, 40, 100, {0, 0, 0, 255});
    ExpectColour(picture, 260, 100, {0, 0, 0, 255});
    ExpectColour(picture, 100, 50, {255, 0, 0, 255});
    ExpectColour(picture, 200, 50, {0, 0, 255, 255});
    ExpectColour(picture, 100, 200, {0, 0, 255, 255});
}

TEST_F(ScreenshotTest, FailedWriteNamesThePathAndLeavesNoFile) {
    // The directory "missing" is never created, so the file can't be opened for writing.
    std::string path = (dir.path() / "missing" / "shot.png").string();
    std::string error;
    EXPECT_FALSE(Screenshot::SaveList(Scene(), 27, 48, path, &error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ScreenshotTest, LayoutMetricsScaleOneFontInsteadOfOpeningOneASize) {
    SdlSession session(0);
    FontBook fonts;
    float previous = 0;
    for (int size = 10; size <= 40; ++size) {
        float width = fonts.LayoutExtent("Hangar 42", static_cast<float>(size), false).width;
        EXPECT_GT(width, previous);
        previous = width;
    }
    // Counted before the Measure call below, so it covers only the 31 sizes asked of LayoutExtent.
    EXPECT_EQ(fonts.fontCount(), 1u);
    // Scaled widths may differ from the measured one, but by no more than 8 percent.
    float exact = fonts.Measure("Hangar 42", 32, false).width;
    EXPECT_NEAR(fonts.LayoutExtent("Hangar 42", 32, false).width, exact, exact * 0.08f);
}

TEST_F(ScreenshotTest, TextCacheStaysWithinItsBound) {
    SdlSession session(0);
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888),
                      SDL_FreeSurface);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr);
    {
        // This block ends before the renderer is destroyed, because the cache's textures belong to
        // that renderer. The cache is declared after the fonts it refers to, so it goes first.
        FontBook fonts(2);
        TextCache cache(renderer, fonts, 3);
        for (std::string text : {"one", "two", "three", "four", "five"})
            ASSERT_NE(cache.Get(text, 20, false), nullptr);
        ASSERT_NE(cache.Get("five", 30, true), nullptr);
        ASSERT_NE(cache.Get("five", 40, false), nullptr);
        // Seven different texts, sizes and styles went in, using three fonts (20, 30 bold and 40),
        // yet both counts stop at their bounds.
        EXPECT_EQ(cache.textureCount(), 3u);
        EXPECT_EQ(fonts.fontCount(), 2u);
        // An evicted text is drawn again on demand.
        const TextCache::Glyphs* again = cache.Get("one", 20, false);
        ASSERT_NE(again, nullptr);
        EXPECT_GT(again->width, 0);
        // Text made only of spaces gives null, so a null result doesn't always mean a failure.
        EXPECT_EQ(cache.Get("   ", 20, false), nullptr);
    }
    SDL_DestroyRenderer(renderer);
}

}  // namespace
}  // namespace frontend
