/*
 * Renders each text once with the picture font into a texture and, on the software renderer, also
 * keeps ready copies at the sizes and angles asked for. Get is the base: its stored pixels feed
 * Scaled, which both Sized and MakeTurned stretch from. Failures are stored as entries without a
 * texture, so each cache answers null for them without trying again. A pointer from Get stays good
 * as long as the cache lives, but one from Sized or Turned only until its entry is dropped for
 * newer ones.
 */
#include "app/frontend/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Debug.h"

namespace frontend {
namespace {
// SDL names its software renderer "software"; a renderer whose info can't be read counts as one
// that scales by itself.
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
        // Set before the attempt, so a font that fails to open is not looked for on disk again.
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
    // The empty entry is already in the map, so each early return below leaves the text marked as
    // failed. The reference stays valid because an unordered_map doesn't move its elements when it
    // grows.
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
    // The kept pixels are a converted copy, so the rendered surface can go whether or not the
    // texture was made.
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry = Texture{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), w, h, std::move(pixels)};
    return &entry;
}

// Get stores pixels only while sizes_ is set; a picture fetched with it off would have none later,
// and Sized and Turned would answer null for it.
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
    // The empty entry went in before the work, so a failure from here on is what later calls find.
    const std::shared_ptr<SDL_Surface> scaled = Scaled(*source, width, height);
    if (!scaled) return nullptr;
    if (mirrored)
        for (int y = 0; y < height; ++y) {
            // Rows are stepped by pitch, which is in bytes and may be more than width * 4.
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<char*>(scaled->pixels) + y * scaled->pitch);
            std::reverse(row, row + width);
        }
    // The texture takes the surface's own format, so the bytes are copied over unconverted.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, scaled->format->format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, scaled->pixels, scaled->pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A turn samples the copy as it would the scaled picture: smoothly.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry = Texture{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), width, height, nullptr};
    return &entry;
}

// Multiplying before each part is mixed in makes the order count, so 20 x 30 and 30 x 20 hash
// apart.
size_t PictureCache::TurnedKeyHash::operator()(const TurnedKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    for (size_t part :
         {std::hash<int>()(k.width), std::hash<int>()(k.height), std::hash<float>()(k.drawnWidth),
          std::hash<float>()(k.drawnHeight), std::hash<double>()(k.degrees), std::hash<bool>()(k.mirrored)})
        h = h * 1099511628211u ^ part;
    return h;
}

// The caller makes sure that source has pixels. The target gets the same format because the
// stretch doesn't convert between formats.
std::shared_ptr<SDL_Surface> PictureCache::Scaled(const Texture& source, int width, int height) const {
    SDL_Surface* from = source.pixels.get();
    std::shared_ptr<SDL_Surface> scaled(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, from->format->format), SDL_FreeSurface);
    if (!scaled || SDL_SoftStretchLinear(from, nullptr, scaled.get(), nullptr) != 0) return nullptr;
    return scaled;
}

const PictureCache::TurnedTexture* PictureCache::Turned(const std::string& text, int width, int height,
                                                        float drawnWidth, float drawnHeight, double degrees,
                                                        bool mirrored) {
    if (!sizes_ || width <= 0 || height <= 0) return nullptr;
    TurnedKey key{text, width, height, drawnWidth, drawnHeight, degrees, mirrored};
    if (TurnedTexture* found = turned_.Find(key)) return found->texture ? found : nullptr;
    // Only the hash of a first request is kept. Two turns with the same hash do no harm: the
    // second is merely made one request early, since turned_ compares whole keys.
    const size_t hash = TurnedKeyHash()(key);
    if (!turnsSeen_.Find(hash)) {
        turnsSeen_.Insert(hash, true);
        return nullptr;
    }
    // A failed turn is stored too, as an entry without a texture.
    TurnedTexture& entry = turned_.Insert(key, MakeTurned(key));
    return entry.texture ? &entry : nullptr;
}

// The renderer turns a picture into a new picture and blends that over the output, each channel
// interpolated on its own. Drawn with the multiplying blend onto opaque white, the output takes
// the turned picture's colours as they are; the same for a picture whose colours are the alpha
// gives its alpha, and one of colour 1 tells the pixels the turned picture covers (at most 1)
// from those it leaves white. Together: the turned picture, made by the renderer's own code in
// a software renderer of our own.
PictureCache::TurnedTexture PictureCache::MakeTurned(const TurnedKey& key) {
    const Texture* source = Get(key.text);
    if (!source || !source->pixels) return {};
    std::shared_ptr<SDL_Surface> scaled = Scaled(*source, key.width, key.height);
    // The code below reads alpha from the top byte and uploads rows as ARGB8888, so other formats
    // are refused.
    if (!scaled || scaled->format->format != SDL_PIXELFORMAT_ARGB8888) return {};
    // A turned box reaches half its diagonal from the centre, so the margin is half of what the
    // diagonal exceeds the shorter side by, plus 2 spare pixels. For 30 x 40 the diagonal is 50
    // and the margin 20 / 2 + 2 = 12, giving a canvas of 54 x 64.
    const double diagonal =
        std::sqrt(static_cast<double>(key.width) * key.width + static_cast<double>(key.height) * key.height);
    const int margin = static_cast<int>(std::ceil(diagonal - std::min(key.width, key.height)) / 2) + 2;
    const int w = key.width + 2 * margin, h = key.height + 2 * margin;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> canvas(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!canvas) return {};
    // Declared after the canvas, so it is destroyed before the surface it draws on.
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> own(
        SDL_CreateSoftwareRenderer(canvas.get()), SDL_DestroyRenderer);
    if (!own) return {};
    const size_t area = static_cast<size_t>(key.width) * static_cast<size_t>(key.height);
    std::vector<Uint32> alpha(area), marker(area, 0xff010101u);
    for (int y = 0; y < key.height; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const char*>(scaled->pixels) +
                                                            static_cast<ptrdiff_t>(y) * scaled->pitch);
        // Alpha is spread over all three colour channels of an opaque pixel: 0x80 becomes
        // 0xff808080.
        for (int x = 0; x < key.width; ++x)
            alpha[static_cast<size_t>(y) * static_cast<size_t>(key.width) + static_cast<size_t>(x)] =
                0xff000000u | (row[x] >> 24) * 0x010101u;
    }
    const SDL_FRect where{static_cast<float>(margin), static_cast<float>(margin), key.drawnWidth,
                          key.drawnHeight};
    const SDL_RendererFlip flip = key.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    std::vector<Uint32> turned(static_cast<size_t>(w) * static_cast<size_t>(h));
    enum Pass { kColours, kAlpha, kCovered };
    // The order matters: the first pass assigns each pixel, the second adds alpha to its empty top
    // byte, and the third clears what the picture never touched.
    for (const Pass pass : {kColours, kAlpha, kCovered}) {
        SDL_Texture* picture = SDL_CreateTexture(own.get(), SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, key.width, key.height);
        if (!picture) return {};
        if (pass == kColours) SDL_UpdateTexture(picture, nullptr, scaled->pixels, scaled->pitch);
        if (pass == kAlpha) SDL_UpdateTexture(picture, nullptr, alpha.data(), key.width * 4);
        if (pass == kCovered) SDL_UpdateTexture(picture, nullptr, marker.data(), key.width * 4);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_MOD);
        // Each pass needs fresh white, or it would multiply into the previous pass's result.
        SDL_FillRect(canvas.get(), nullptr, 0xffffffffu);
        const bool ok =
            SDL_RenderCopyExF(own.get(), picture, nullptr, &where, key.degrees, nullptr, flip) == 0;
        // The copy may still be queued; it has to reach the canvas before the texture goes and the
        // pixels are read.
        SDL_RenderFlush(own.get());
        SDL_DestroyTexture(picture);
        if (!ok) return {};
        for (int y = 0; y < h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const char*>(canvas->pixels) +
                                                                static_cast<ptrdiff_t>(y) * canvas->pitch);
            Uint32* out = turned.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) {
                // A pixel outside the picture stays white in every pass: it becomes 0x00ffffff,
                // then 0xffffffff, and the last pass sets it to 0. Without that pass the picture
                // would sit in an opaque white box.
                if (pass == kColours) out[x] = row[x] & 0xffffffu;
                if (pass == kAlpha) out[x] |= (row[x] & 0xffu) << 24;
                if (pass == kCovered && (row[x] & 0xffu) > 1) out[x] = 0;
            }
        }
    }
    // Made on renderer_, not on the temporary one, since a texture can only be drawn by the
    // renderer that created it.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return {};
    SDL_UpdateTexture(texture, nullptr, turned.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return TurnedTexture{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), w, h, margin};
}

// Opens the font afresh and closes it again, so it needs no PictureCache and leaves the state of
// existing ones alone.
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
