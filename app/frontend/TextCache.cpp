#include "app/frontend/TextCache.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace frontend {
namespace {
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;
}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>()(k.text);
    return h ^ (static_cast<size_t>(k.size) * 2654435761u) ^ (k.bold ? 0x9e3779b9u : 0u);
}

TextCache::TextCache(SDL_Renderer* renderer, size_t maxTextures, size_t maxFonts)
    : renderer_(renderer), textures_(maxTextures), fonts_(maxFonts) {}

// Textures and fonts go before the renderer and the font engine that own them.
TextCache::~TextCache() {
    textures_.Clear();
    fonts_.Clear();
}

TTF_Font* TextCache::Font(int sizePixels, bool bold) {
    int size = std::clamp(sizePixels, kMinPixels, kMaxPixels);
    int key = bold ? -size : size;
    if (auto* font = fonts_.Find(key)) return font->get();
    TTF_Font* font = TTF_OpenFont((bold ? boldFontPath : regularFontPath).c_str(), size);
    if (!font) {
        if (!warned_)
            engine::Debug::LogError(std::string("Cannot open the user interface font: ") + TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    return fonts_.Insert(key, std::shared_ptr<TTF_Font>(font, TTF_CloseFont)).get();
}

TextMetrics TextCache::Measure(const std::string& text, int sizePixels, bool bold) {
    TTF_Font* font = Font(sizePixels, bold);
    if (!font) return {};
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font)),
            static_cast<float>(TTF_FontAscent(font))};
}

const TextCache::Glyphs* TextCache::Get(const std::string& text, int sizePixels, bool bold) {
    if (text.empty() || text.find_first_not_of(' ') == std::string::npos) return nullptr;
    Key key{text, sizePixels, bold};
    if (auto* found = textures_.Find(key)) return found;
    TTF_Font* font = Font(sizePixels, bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    Glyphs glyphs{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), w, h};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &textures_.Insert(key, std::move(glyphs));
}

}  // namespace frontend
