#include "app/frontend/TextCache.h"

namespace frontend {

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>()(k.text);
    return h ^ (static_cast<size_t>(k.size) * 2654435761u) ^ (k.bold ? 0x9e3779b9u : 0u) ^
           (k.italic ? 0x85ebca6bu : 0u);
}

TextCache::TextCache(SDL_Renderer* renderer, FontBook& fonts, size_t maxTextures)
    : renderer_(renderer), fonts_(fonts), textures_(maxTextures) {}

const TextCache::Glyphs* TextCache::Get(const std::string& text, int sizePixels, bool bold, bool italic) {
    if (text.find_first_not_of(' ') == std::string::npos) return nullptr;
    Key key{text, sizePixels, bold, italic};
    if (auto* found = textures_.Find(key)) return found;
    TTF_Font* font = fonts_.Font(sizePixels, bold, italic);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &textures_.Insert(key, Glyphs{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), w, h});
}

}  // namespace frontend
