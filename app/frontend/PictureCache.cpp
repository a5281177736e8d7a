#include "app/frontend/PictureCache.h"

#include "engine/core/Debug.h"

namespace frontend {

PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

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
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry = Texture{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), w, h};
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
