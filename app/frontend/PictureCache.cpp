#include "app/frontend/PictureCache.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/core/Debug.h"

namespace frontend {
namespace {
bool ScalesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}
}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, size_t maxSized)
    : renderer_(renderer), sizes_(ScalesOnTheCpu(renderer)), sized_(maxSized) {}

size_t PictureCache::SizedKeyHash::operator()(const SizedKey& k) const {
    return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.width) * 40503u) ^
           (static_cast<size_t>(k.height) << 20) ^ (k.mirrored ? 0x9e3779b9u : 0u);
}

TTF_Font* PictureCache::Font() {
    if (!tried_) {
        tried_ = true;
        if (TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kBitmapPixels)) font_.reset(font, TTF_CloseFont);
    }
    return font_.get();
}

bool PictureCache::ok() {
    return Font() != nullptr;
}

const PictureCache::Texture* PictureCache::Get(const std::string& text) {
    if (auto it = textures_.find(text); it != textures_.end())
        return it->second.texture ? &it->second : nullptr;
    // A picture that fails is remembered as failed, so it is not tried again every frame.
    Texture& entry = textures_[text];
    TTF_Font* font = Font();
    if (!font || text.empty()) return nullptr;
    ++renders_;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    std::shared_ptr<SDL_Surface> pixels;
    Uint32 format = 0;
    // The pixels the renderer scales from are the texture's, in its format.
    if (sizes_ && texture && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0)
        pixels.reset(SDL_ConvertSurfaceFormat(surface, format, 0), SDL_FreeSurface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry = Texture{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), w, h, std::move(pixels)};
    return &entry;
}

void PictureCache::UseSizedCopies(bool on) {
    sizes_ = on && ScalesOnTheCpu(renderer_);
}

const PictureCache::Texture* PictureCache::Sized(const std::string& text, int width, int height,
                                                 bool mirrored) {
    if (!sizes_ || width <= 0 || height <= 0) return nullptr;
    SizedKey key{text, width, height, mirrored};
    if (Texture* found = sized_.Find(key)) return found->texture ? found : nullptr;
    const Texture* source = Get(text);
    if (!source || !source->pixels) return nullptr;
    // A size that fails is remembered as failed too.
    Texture& entry = sized_.Insert(key, Texture{});
    SDL_Surface* from = source->pixels.get();
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> scaled(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, from->format->format), SDL_FreeSurface);
    if (!scaled || SDL_SoftStretchLinear(from, nullptr, scaled.get(), nullptr) != 0) return nullptr;
    if (mirrored)
        for (int y = 0; y < height; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<char*>(scaled->pixels) + y * scaled->pitch);
            std::reverse(row, row + width);
        }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, from->format->format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, scaled->pixels, scaled->pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A turn samples the copy as it would the scaled picture: smoothly.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry = Texture{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), width, height, nullptr};
    return &entry;
}

bool PictureCache::FontAvailable(std::string& problem) {
    if (TTF_WasInit() == 0) {
        problem = "the font engine is not running";
        return false;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kBitmapPixels);
    if (!font) {
        problem = "cannot open the picture font " + fontPath + " (" + TTF_GetError() +
                  "); install fonts-noto-color-emoji (scripts/setup)";
        return false;
    }
    TTF_CloseFont(font);
    return true;
}

}  // namespace frontend
