#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/frontend/FontBook.h"
#include "app/frontend/LruCache.h"

namespace frontend {

// Rendered text textures for one SDL renderer, a bounded number at a time. Texts are rendered
// white and tinted when drawn, so one texture serves every colour and alpha.
class TextCache {
  public:
    struct Glyphs {
        std::shared_ptr<SDL_Texture> texture;
        int width = 0, height = 0;
    };

    TextCache(SDL_Renderer* renderer, FontBook& fonts, size_t maxTextures = 512);

    // The white texture of text; null when it cannot be rendered (no font, nothing to show).
    const Glyphs* Get(const std::string& text, int sizePixels, bool bold, bool italic = false);
    size_t textureCount() const { return textures_.size(); }

  private:
    SDL_Surface* Render(const std::string& text, TTF_Font* font);

    struct Key {
        std::string text;
        int size;
        bool bold;
        bool italic;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    SDL_Renderer* renderer_;
    FontBook& fonts_;
    LruCache<Key, Glyphs, KeyHash> textures_;
};

}  // namespace frontend
