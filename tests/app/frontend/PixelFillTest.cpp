#include "app/frontend/PixelFill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace frontend {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Renderer = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

// A row holding every value of each channel (and a fourth byte SDL may overwrite).
void Ramp(SDL_Surface* s) {
    auto* p = static_cast<uint32_t*>(s->pixels);
    for (uint32_t d = 0; d < 256; ++d) p[d] = 0xAAu << 24 | d << 16 | (255 - d) << 8 | (d * 7 + 3) % 256;
}

// For every alpha and every value of the colour, over every value already there, the fill sets
// all four bytes of each pixel as SDL's software renderer sets them, blended and set.
TEST(PixelFillTest, WritesWhatTheRenderersFillWrites) {
    Surface theirs(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    Surface ours(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    Renderer renderer(SDL_CreateSoftwareRenderer(theirs.get()), SDL_DestroyRenderer);
    ASSERT_TRUE(theirs && ours && renderer) << SDL_GetError();
    const SDL_Rect row{0, 0, 256, 1};
    for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
        ASSERT_TRUE(PixelFill::Takes(ours.get(), blend));
        SDL_SetRenderDrawBlendMode(renderer.get(), blend);
        int wrong = 0;
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c) {
                const SDL_Color color{static_cast<Uint8>(c), static_cast<Uint8>(255 - c),
                                      static_cast<Uint8>((c * 5 + 1) % 256), static_cast<Uint8>(a)};
                Ramp(theirs.get());
                Ramp(ours.get());
                SDL_SetRenderDrawColor(renderer.get(), color.r, color.g, color.b, color.a);
                SDL_RenderFillRect(renderer.get(), &row);
                SDL_RenderFlush(renderer.get());
                PixelFill::Fill(ours.get(), row, color, blend);
                const auto* p = static_cast<const uint32_t*>(theirs->pixels);
                const auto* q = static_cast<const uint32_t*>(ours->pixels);
                for (int x = 0; x < 256; ++x)
                    if (p[x] != q[x] && ++wrong <= 3)
                        ADD_FAILURE() << "blend " << blend << " colour " << c << " alpha " << a << " at " << x
                                      << std::hex << ": SDL " << p[x] << ", ours " << q[x];
            }
        EXPECT_EQ(wrong, 0) << "blend " << blend;
    }
}

// A fill covers its rectangle and nothing around it.
TEST(PixelFillTest, StaysInsideItsRectangle) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, 0x123456);
    PixelFill::Fill(s.get(), SDL_Rect{2, 1, 3, 4}, SDL_Color{255, 0, 0, 255}, SDL_BLENDMODE_NONE);
    const auto* p = static_cast<const uint32_t*>(s->pixels);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 5;
            EXPECT_EQ(p[y * s->pitch / 4 + x] & 0xffffff, inside ? 0xff0000u : 0x123456u) << x << "," << y;
        }
}

// Blending needs the layout it was checked on; other surfaces are left to the renderer.
TEST(PixelFillTest, TakesOnlySurfacesItWritesAsTheRendererDoes) {
    Surface argb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    Surface small(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565), SDL_FreeSurface);
    ASSERT_TRUE(argb && small);
    EXPECT_FALSE(PixelFill::Takes(argb.get(), SDL_BLENDMODE_BLEND));
    EXPECT_TRUE(PixelFill::Takes(argb.get(), SDL_BLENDMODE_NONE));
    EXPECT_FALSE(PixelFill::Takes(small.get(), SDL_BLENDMODE_NONE));
    EXPECT_FALSE(PixelFill::Takes(nullptr, SDL_BLENDMODE_NONE));
    EXPECT_FALSE(PixelFill::Takes(argb.get(), SDL_BLENDMODE_ADD));
}

}  // namespace
}  // namespace frontend
