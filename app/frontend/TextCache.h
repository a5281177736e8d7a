#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "app/frontend/LruCache.h"
#include "app/frontend/TextLayout.h"

namespace frontend {

// Fonts by pixel size and rendered text textures for one SDL renderer, both bounded. Texts
// are rendered white and tinted when drawn, so one texture serves every colour and alpha.
// The font engine must be running (SdlSession) while it lives.
class TextCache {
  public:
    static inline std::string regularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static inline std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Glyphs {
        std::shared_ptr<SDL_Texture> texture;
        int width = 0, height = 0;
    };

    explicit TextCache(SDL_Renderer* renderer, size_t maxTextures = 512, size_t maxFonts = 32);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    TextMetrics Measure(const std::string& text, int sizePixels, bool bold);
    // The white texture of text; null when it cannot be rendered (no font, empty text).
    const Glyphs* Get(const std::string& text, int sizePixels, bool bold);
    size_t textureCount() const { return textures_.size(); }
    size_t fontCount() const { return fonts_.size(); }

  private:
    struct Key {
        std::string text;
        int size;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    TTF_Font* Font(int sizePixels, bool bold);

    SDL_Renderer* renderer_;
    LruCache<Key, Glyphs, KeyHash> textures_;
    LruCache<int, std::shared_ptr<TTF_Font>> fonts_;
    bool warned_ = false;
};

}  // namespace frontend
