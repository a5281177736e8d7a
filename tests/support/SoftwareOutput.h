#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/frontend/SdlRenderer.h"

namespace test {

// SDL's software renderer drawing into a surface of its own, for comparing pixels.
struct SoftwareOutput {
    SoftwareOutput(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888),
                  SDL_FreeSurface),
          renderer(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer),
          painter(renderer.get()) {}

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface;
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer;
    frontend::SdlRenderer painter;
};

// The largest difference of one colour channel between two surfaces of one size (the fourth byte
// of a pixel is unused).
inline int LargestDifference(const SDL_Surface* a, const SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint32 p = static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x];
            const Uint32 q = static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xff) -
                                               static_cast<int>((q >> shift) & 0xff)));
        }
    return most;
}

}  // namespace test
