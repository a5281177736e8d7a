/*
 * Turns a text and its font style into a white texture, and keeps it for the next call with the
 * same text, size, bold and italic. Get looks in the cache first; on a miss it takes a font, has
 * Render draw a surface, uploads that and stores the result. A failure at any step returns null
 * and stores nothing, so the next call tries again.
 */
#include "app/frontend/TextCache.h"

#include <algorithm>

namespace frontend {
namespace {
constexpr SDL_Color kWhite{255, 255, 255, 255};
}  // namespace

// Runs the font lacks are drawn by the picture font, scaled to the line's height, side by side.
SDL_Surface* TextCache::Render(const std::string& text, TTF_Font* font) {
    const std::vector<FontBook::Run> runs = fonts_.Runs(text, font);
    if (runs.size() == 1 && !runs.front().picture) return TTF_RenderUTF8_Blended(font, text.c_str(), kWhite);
    const int height = TTF_FontHeight(font);
    struct Piece {
        SDL_Surface* surface;
        int width, height;
    };
    std::vector<Piece> pieces;
    int width = 0;
    for (const FontBook::Run& run : runs) {
        SDL_Surface* piece =
            TTF_RenderUTF8_Blended(run.picture ? fonts_.PictureFont() : font, run.text.c_str(), kWhite);
        if (!piece) continue;
        // Keeps the picture's proportions: 136 by 128 at a line height of 32 becomes 34 wide.
        const int w = run.picture ? piece->w * height / std::max(piece->h, 1) : piece->w;
        pieces.push_back({piece, w, run.picture ? height : piece->h});
        width += w;
    }
    // Null when no piece could be drawn, which Get passes on as null; otherwise the caller frees
    // the surface.
    SDL_Surface* line =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (const Piece& piece : pieces) {
        if (line) {
            // Copies colour and alpha as they are. Blending onto the clear surface would darken
            // soft edges towards its black.
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
            SDL_Rect where{x, 0, piece.width, piece.height};
            SDL_BlitScaled(piece.surface, nullptr, line, &where);
        }
        x += piece.width;
        // Freed even when the line could not be made, so no piece leaks.
        SDL_FreeSurface(piece.surface);
    }
    return line;
}

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>()(k.text);
    return h ^ (static_cast<size_t>(k.size) * 2654435761u) ^ (k.bold ? 0x9e3779b9u : 0u) ^
           (k.italic ? 0x85ebca6bu : 0u);
}

TextCache::TextCache(SDL_Renderer* renderer, FontBook& fonts, size_t maxTextures)
    : renderer_(renderer), fonts_(fonts), textures_(maxTextures) {}

const TextCache::Glyphs* TextCache::Get(const std::string& text, int sizePixels, bool bold, bool italic) {
    // Empty text and text of spaces alone end here, before any font or cache work.
    if (text.find_first_not_of(' ') == std::string::npos) return nullptr;
    Key key{text, sizePixels, bold, italic};
    if (auto* found = textures_.Find(key)) return found;
    TTF_Font* font = fonts_.Font(sizePixels, bold, italic);
    if (!font) return nullptr;
    SDL_Surface* surface = Render(text, font);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The texture is destroyed with its last owner, so a copy of Glyphs keeps it alive after the
    // cache lets go.
    return &textures_.Insert(key, Glyphs{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), w, h});
}

}  // namespace frontend
