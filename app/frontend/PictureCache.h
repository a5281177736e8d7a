#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace frontend {

// Colour pictures from the picture font for one SDL renderer. The font holds one bitmap size,
// so each picture is rendered once at that size and scaled when drawn; the set of pictures is
// the picture table's, small and fixed, so nothing is ever dropped. The font engine must be
// running (SdlSession) while it lives.
class PictureCache {
  public:
    static inline std::string fontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr int kBitmapPixels = 136;

    struct Texture {
        std::shared_ptr<SDL_Texture> texture;
        int width = 0, height = 0;
    };

    explicit PictureCache(SDL_Renderer* renderer);

    // Whether the font opened; without it every Get answers null.
    bool ok();
    // Null when the picture cannot be rendered (no font, no glyph).
    const Texture* Get(const std::string& text);
    size_t textureCount() const { return textures_.size(); }
    int renders() const { return renders_; }

    // Whether the picture font can be opened at fontPath; the problem in `problem` when not.
    static bool FontAvailable(std::string& problem);

  private:
    TTF_Font* Font();

    SDL_Renderer* renderer_;
    std::shared_ptr<TTF_Font> font_;
    bool tried_ = false;
    std::unordered_map<std::string, Texture> textures_;
    int renders_ = 0;
};

}  // namespace frontend
