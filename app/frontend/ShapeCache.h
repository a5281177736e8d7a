#pragma once

#include <SDL.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace frontend {

// Layers of shapes drawn once into textures and copied after, for a renderer that draws each
// triangle on the CPU at a high cost per triangle (SDL's software one). A layer is one piece of a
// shape whose colour is opaque where it is fullest (a body, an outline, a soft edge going out from
// one); drawn into a clear texture without blending, each pixel holds the colour the triangle
// gave it, so a blended copy sets the pixels a blended draw of the triangles would. A layer is keyed by its
// triangles, placed at the texture's origin, so a change of place within a pixel, size, turn or colour is
// another layer. It is kept from the second time it is drawn, so a layer seen once (a fading or growing
// shape) costs no texture. Bounded by count and by pixels, least recently used dropped first.
class ShapeCache {
  public:
    explicit ShapeCache(SDL_Renderer* renderer, size_t maxLayers = 1024, size_t maxPixels = 8u << 20);

    // A kept texture and where it is copied to, for a caller that remembers which layer its
    // triangles are; it expires when the cache drops the layer.
    struct Kept {
        std::weak_ptr<SDL_Texture> texture;
        SDL_Rect place{};
    };

    // Draws the triangles (in output pixels), blended, through a kept texture where that gives
    // the same pixels; false when the caller is to draw them itself (see-through pieces, pieces
    // past the output's top or left edge, pieces too large, and a piece drawn the first time).
    // When drawn from a kept texture, that texture and its place go to `kept`.
    bool Draw(const std::vector<SDL_Vertex>& triangles, Kept* kept = nullptr);
    void Clear();
    size_t size() const { return layers_.size(); }
    size_t pixels() const { return pixels_; }

  private:
    struct Layer {
        std::string key;
        std::shared_ptr<SDL_Texture> texture;
        SDL_Rect place;
    };

    std::shared_ptr<SDL_Texture> Make(const std::vector<SDL_Vertex>& placed, int width, int height);

    SDL_Renderer* renderer_;
    size_t maxLayers_, maxPixels_;
    size_t pixels_ = 0;
    std::list<Layer> layers_;
    std::unordered_map<std::string_view, std::list<Layer>::iterator> index_;
    // Hashes of layers drawn once, the oldest forgotten first.
    std::unordered_set<size_t> seen_;
    std::list<size_t> seenOrder_;
    std::vector<SDL_Vertex> placed_;
};

}  // namespace frontend
