#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace frontend {

// Fills a piece of triangles, blended, with the pixels SDL's software renderer gives it, at a
// fraction of its cost. The software renderer fills each triangle into a new surface of its
// own and blends that over the output, so a pixel two triangles share (their common edge) is
// blended twice. Here the piece is rasterized with the same integer rule into one scratch
// texture: every pixel's first triangle in a first layer, its second in a second, and so on;
// each layer is then blended over the output by the renderer, in order, as its triangles
// were. Only for the software renderer, drawing with the blend mode.
class TriangleFill {
  public:
    explicit TriangleFill(SDL_Renderer* renderer);

    // Draws the triangles (in output pixels); false when the caller is to draw them itself
    // (another blend mode, an output format this does not know, two triangles the renderer
    // would take for one rectangle).
    bool Draw(const std::vector<SDL_Vertex>& triangles);

  private:
    struct Triangle {
        // Corners in half pixels, as the software renderer holds them.
        int x[3], y[3];
        SDL_Color color[3];
        SDL_Rect box;
    };

    bool Prepare(const std::vector<SDL_Vertex>& triangles, SDL_Rect bounds);
    void Rasterize(const Triangle& t, SDL_Rect area);
    bool Scratch(int width, int height);

    SDL_Renderer* renderer_;
    std::shared_ptr<SDL_Texture> scratch_;
    int scratchWidth_ = 0, scratchHeight_ = 0;
    std::vector<Triangle> triangles_;
    // Over the piece's box: how many triangles have covered each pixel, and the layers.
    std::vector<uint8_t> covered_;
    std::vector<std::vector<uint32_t>> layers_;
    int layerCount_ = 0;
};

}  // namespace frontend
