#pragma once

#include <SDL.h>

namespace frontend {

// Plain fills written straight into a surface's pixels: the values SDL's software renderer writes
// for the same fill, at memory speed (SDL's own fill goes pixel by pixel).
class PixelFill {
  public:
    // Whether Fill writes into such a surface with the blend mode: set (none) into any surface of
    // four bytes a pixel, blended over one of RGB888.
    static bool Takes(const SDL_Surface* surface, SDL_BlendMode blend);
    // Fills `area`, which must lie inside the surface (locked where it must be).
    static void Fill(SDL_Surface* surface, SDL_Rect area, SDL_Color color, SDL_BlendMode blend);
};

}  // namespace frontend
