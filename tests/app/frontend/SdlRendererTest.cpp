#include "app/frontend/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/SoftwareOutput.h"

namespace frontend {
namespace {

using engine::Color;

Uint32 PixelAt(const SDL_Surface* surface, int x, int y) {
    return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffff;
}

// A frame drawn over an earlier one leaves nothing of it: outside a screen narrower than the
// output the margins go black, and a screen as large as the output is its background throughout.
TEST(FrameDrawTest, AFrameLeavesNothingOfTheFrameBefore) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    constexpr int kWidth = 240, kHeight = 200;
    test::SoftwareOutput out(kWidth, kHeight);
    ASSERT_TRUE(out.renderer) << SDL_GetError();
    DrawList red, blue;
    red.background = Color{1, 0, 0, 1};
    blue.background = Color{0, 0, 1, 1};
    const ScreenMapping whole(kWidth, kHeight, kWidth, kHeight), narrow(100, 200, kWidth, kHeight);
    out.painter.Draw(red, whole);
    out.painter.Draw(blue, narrow);
    SDL_RenderPresent(out.renderer.get());
    EXPECT_EQ(PixelAt(out.surface.get(), 2, 100), 0u);
    EXPECT_EQ(PixelAt(out.surface.get(), kWidth - 3, 100), 0u);
    EXPECT_EQ(PixelAt(out.surface.get(), kWidth / 2, 100), 0x0000ffu);
    out.painter.Draw(red, whole);
    SDL_RenderPresent(out.renderer.get());
    for (int x : {0, kWidth / 2, kWidth - 1})
        for (int y : {0, kHeight - 1})
            EXPECT_EQ(PixelAt(out.surface.get(), x, y), 0xff0000u) << x << "," << y;
}

}  // namespace
}  // namespace frontend
