#include "app/frontend/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace frontend {
namespace {
// Room around the triangles' box, for the rasterizer's rounding.
constexpr int kMargin = 1;
}  // namespace

ShapeCache::ShapeCache(SDL_Renderer* renderer, size_t maxLayers, size_t maxPixels)
    : renderer_(renderer), maxLayers_(std::max<size_t>(1, maxLayers)), maxPixels_(maxPixels) {}

void ShapeCache::Clear() {
    index_.clear();
    layers_.clear();
    seen_.clear();
    seenOrder_.clear();
    pixels_ = 0;
}

bool ShapeCache::Draw(const std::vector<SDL_Vertex>& triangles, Kept* kept) {
    if (triangles.size() < 3) return true;
    // The software rasterizer blends a few pixels on shared edges twice. Twice opaque is once;
    // twice see-through is not, and a texture holds one colour per pixel: see-through pieces are
    // drawn directly.
    Uint8 opaque = 0;
    for (const SDL_Vertex& v : triangles) opaque = std::max(opaque, v.color.a);
    if (opaque != 255) return false;
    float x0 = triangles[0].position.x, y0 = triangles[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& v : triangles) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    // Whole-pixel moves keep a triangle's pixels only where the rasterizer's rounding does not
    // turn at zero: a layer reaching past the output's left or top edge keeps its place there,
    // its texture starting at the output's edge as the output does.
    const float left = std::max(0.f, std::floor(x0) - kMargin), top = std::max(0.f, std::floor(y0) - kMargin);
    if (x1 <= left || y1 <= top) return true;
    const int width = static_cast<int>(std::ceil(x1) - left) + kMargin + 1;
    const int height = static_cast<int>(std::ceil(y1) - top) + kMargin + 1;
    if (static_cast<size_t>(width) * static_cast<size_t>(height) > maxPixels_ / 4) return false;
    // Subtracting a whole number below 2^24 from a float of the same size or larger is exact.
    placed_.assign(triangles.begin(), triangles.end());
    for (SDL_Vertex& v : placed_) {
        v.position.x -= left;
        v.position.y -= top;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(placed_.data()),
                                 placed_.size() * sizeof(SDL_Vertex));
    const SDL_Rect place{static_cast<int>(left), static_cast<int>(top), width, height};
    auto found = index_.find(bytes);
    if (found == index_.end()) {
        const size_t hash = std::hash<std::string_view>()(bytes);
        if (seen_.insert(hash).second) {
            seenOrder_.push_back(hash);
            while (seenOrder_.size() > 4 * maxLayers_) {
                seen_.erase(seenOrder_.front());
                seenOrder_.pop_front();
            }
            return false;
        }
        std::shared_ptr<SDL_Texture> texture = Make(placed_, width, height);
        if (!texture) return false;
        layers_.push_front(Layer{std::string(bytes), std::move(texture), place});
        index_.emplace(layers_.front().key, layers_.begin());
        pixels_ += static_cast<size_t>(width) * static_cast<size_t>(height);
        while (layers_.size() > maxLayers_ || pixels_ > maxPixels_) {
            const Layer& last = layers_.back();
            pixels_ -= static_cast<size_t>(last.place.w) * static_cast<size_t>(last.place.h);
            index_.erase(last.key);
            layers_.pop_back();
        }
        found = index_.find(bytes);
        if (found == index_.end()) return false;
    } else {
        layers_.splice(layers_.begin(), layers_, found->second);
    }
    if (kept) *kept = Kept{found->second->texture, place};
    return SDL_RenderCopy(renderer_, found->second->texture.get(), nullptr, &place) == 0;
}

// The triangles drawn unblended into a clear texture. Drawing into it forgets the target's clip,
// so the clip is put back after.
std::shared_ptr<SDL_Texture> ShapeCache::Make(const std::vector<SDL_Vertex>& placed, int width, int height) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!made) return nullptr;
    std::shared_ptr<SDL_Texture> texture(made, SDL_DestroyTexture);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    bool ok = SDL_SetRenderTarget(renderer_, made) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        ok = SDL_RenderGeometry(renderer_, nullptr, placed.data(), static_cast<int>(placed.size()), nullptr,
                                0) == 0;
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    if (!ok) return nullptr;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace frontend
