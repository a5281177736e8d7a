#include "app/frontend/PixelFill.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace frontend {

bool PixelFill::Takes(const SDL_Surface* surface, SDL_BlendMode blend) {
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    return blend == SDL_BLENDMODE_NONE ||
           (blend == SDL_BLENDMODE_BLEND && surface->format->format == SDL_PIXELFORMAT_RGB888);
}

void PixelFill::Fill(SDL_Surface* surface, SDL_Rect area, SDL_Color color, SDL_BlendMode blend) {
    auto row = [surface](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           static_cast<ptrdiff_t>(y) * surface->pitch);
    };
    if (blend == SDL_BLENDMODE_NONE) {
        const uint32_t value = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
        for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(row(y) + area.x, area.w, value);
        return;
    }
    // The colour taken by its alpha, over what is there taken by the rest; each rounded down. The
    // unused fourth byte ends as zero.
    const uint32_t a = color.a, rest = 255 - a;
    const uint32_t r = color.r * a / 255, g = color.g * a / 255, b = color.b * a / 255;
    // Each channel's new value by the value there, one table for the fill.
    std::array<uint32_t, 256> red, green, blue;
    for (uint32_t d = 0; d < 256; ++d) {
        red[d] = (r + d * rest / 255) << 16;
        green[d] = (g + d * rest / 255) << 8;
        blue[d] = b + d * rest / 255;
    }
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* p = row(y) + area.x;
        for (int x = 0; x < area.w; ++x) {
            const uint32_t d = p[x];
            p[x] = red[(d >> 16) & 0xff] | green[(d >> 8) & 0xff] | blue[d & 0xff];
        }
    }
}

}  // namespace frontend
