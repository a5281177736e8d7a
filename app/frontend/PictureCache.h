#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "app/frontend/LruCache.h"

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
        // The texture's pixels, kept where pictures are also made at their drawn size.
        std::shared_ptr<SDL_Surface> pixels;
    };

    explicit PictureCache(SDL_Renderer* renderer, size_t maxSized = 1024);

    // Whether the font opened; without it every Get answers null.
    bool ok();
    // Null when the picture cannot be rendered (no font, no glyph).
    const Texture* Get(const std::string& text);
    // The picture scaled once to exactly width x height pixels, to be drawn unscaled, the way the
    // software renderer scales it when it draws it larger or smaller (a linear stretch into a
    // picture of the drawn size), and mirrored left to right when asked; null on renderers that
    // scale as they draw, and when it fails.
    const Texture* Sized(const std::string& text, int width, int height, bool mirrored = false);
    // The picture scaled to width x height, turned by `degrees` (the renderer's angle, clockwise
    // on the output) about the centre of a box of drawnWidth x drawnHeight and mirrored when
    // asked, as the software renderer turns it while drawing it there: a texture to be copied
    // unscaled at the box's truncated place less `margin` on each side. Null on renderers that
    // scale as they draw, when it fails, and the first time one is asked for: turns seen once
    // (a racer going round a bend) are not worth their making.
    struct TurnedTexture {
        std::shared_ptr<SDL_Texture> texture;
        int width = 0, height = 0, margin = 0;
    };
    const TurnedTexture* Turned(const std::string& text, int width, int height, float drawnWidth,
                                float drawnHeight, double degrees, bool mirrored);
    size_t turnedCount() const { return turned_.size(); }
    // Turns the sized copies off (each picture is then scaled as it is drawn) or back on where
    // the renderer scales on the CPU. Only before the first Get.
    void UseSizedCopies(bool on);
    size_t textureCount() const { return textures_.size(); }
    size_t sizedCount() const { return sized_.size(); }
    int renders() const { return renders_; }

    // Whether the picture font can be opened at fontPath; the problem in `problem` when not.
    static bool FontAvailable(std::string& problem);

  private:
    TTF_Font* Font();

    struct SizedKey {
        std::string text;
        int width, height;
        bool mirrored;
        bool operator==(const SizedKey&) const = default;
    };
    struct SizedKeyHash {
        size_t operator()(const SizedKey& k) const;
    };

    struct TurnedKey {
        std::string text;
        int width, height;
        float drawnWidth, drawnHeight;
        double degrees;
        bool mirrored;
        bool operator==(const TurnedKey&) const = default;
    };
    struct TurnedKeyHash {
        size_t operator()(const TurnedKey& k) const;
    };
    std::shared_ptr<SDL_Surface> Scaled(const Texture& source, int width, int height) const;
    TurnedTexture MakeTurned(const TurnedKey& key);

    SDL_Renderer* renderer_;
    // Whether the renderer scales pictures on the CPU as it draws them (the software one).
    bool sizes_;
    std::shared_ptr<TTF_Font> font_;
    bool tried_ = false;
    std::unordered_map<std::string, Texture> textures_;
    LruCache<SizedKey, Texture, SizedKeyHash> sized_;
    LruCache<TurnedKey, TurnedTexture, TurnedKeyHash> turned_{256};
    // Hashes of turns asked for once, the oldest forgotten first.
    LruCache<size_t, bool> turnsSeen_{1024};
    int renders_ = 0;
};

}  // namespace frontend
