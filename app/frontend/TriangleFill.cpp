#include "app/frontend/TriangleFill.h"

#include <algorithm>
#include <cstring>

#include "app/frontend/WholeDivider.h"

namespace frontend {
namespace {
// Twice the signed area of a, b, c: positive when they turn clockwise on the output.
int Cross(int ax, int ay, int bx, int by, int cx, int cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The top-left rule: a pixel centre on an edge belongs to the triangle only on its top or left.
bool TopLeft(int ax, int ay, int bx, int by, bool clockwise) {
    if (clockwise) return (ay == by && ax < bx) || by < ay;
    return (ay == by && bx < ax) || ay < by;
}

bool Same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

uint32_t Argb(int r, int g, int b, int a) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// Whether the renderer may take two triangles in a row for one filled rectangle, which it fills
// another way: one colour, two x's and two y's among their corners, and at least three distinct
// corners (two triangles over two points are flat, and it fills nothing for them either).
bool MayBeARectangle(const SDL_Vertex* six) {
    float xs[2] = {six[0].position.x, six[0].position.x}, ys[2] = {six[0].position.y, six[0].position.y};
    int nx = 1, ny = 1;
    SDL_FPoint points[6];
    int np = 0;
    for (int i = 0; i < 6; ++i) {
        if (!Same(six[i].color, six[0].color)) return false;
        const float x = six[i].position.x, y = six[i].position.y;
        if (x != xs[0] && (nx == 1 || x != xs[1])) {
            if (nx == 2) return false;
            xs[nx++] = x;
        }
        if (y != ys[0] && (ny == 1 || y != ys[1])) {
            if (ny == 2) return false;
            ys[ny++] = y;
        }
        bool seen = false;
        for (int k = 0; k < np && !seen; ++k) seen = points[k].x == x && points[k].y == y;
        if (!seen) points[np++] = six[i].position;
    }
    return nx == 2 && ny == 2 && np >= 3;
}

// Whole quotients rounded down and up, for a positive divisor.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int CeilDiv(int a, int b) {
    return -FloorDiv(-a, b);
}

// Above this doubled area (in half pixels) a shaded triangle's colour sums leave an int.
constexpr int kLargestShadedArea = 8'000'000;
}  // namespace

TriangleFill::TriangleFill(SDL_Renderer* renderer) : renderer_(renderer) {}

bool TriangleFill::Draw(const std::vector<SDL_Vertex>& triangles) {
    if (triangles.size() % 3 != 0) return false;
    if (triangles.empty()) return true;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_GetRenderDrawBlendMode(renderer_, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
    // The renderer fills a triangle into a surface of the output's format where that has alpha,
    // else into ARGB8888, the scratch texture's format.
    Uint32 format = SDL_PIXELFORMAT_RGB888;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        if (const SDL_Surface* surface = SDL_GetWindowSurface(window)) format = surface->format->format;
    if (SDL_ISPIXELFORMAT_ALPHA(format) && format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (size_t i = 0; i + 6 <= triangles.size(); i += 3)
        if (MayBeARectangle(&triangles[i])) return false;

    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetRendererOutputSize(renderer_, &bounds.w, &bounds.h) != 0) return false;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
    }
    if (!Prepare(triangles, bounds)) return false;
    if (triangles_.empty()) return true;

    SDL_Rect box = triangles_[0].box;
    for (const Triangle& t : triangles_) SDL_UnionRect(&box, &t.box, &box);
    const size_t pixels = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
    if (!Scratch(box.w, box.h)) return false;
    covered_.assign(pixels, 0);
    layerCount_ = 0;
    for (const Triangle& t : triangles_) Rasterize(t, box);

    const SDL_Rect from{0, 0, box.w, box.h};
    for (int layer = 0; layer < layerCount_; ++layer) {
        void* out = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(scratch_.get(), &from, &out, &pitch) != 0) return layer > 0;
        const uint32_t* in = layers_[static_cast<size_t>(layer)].data();
        for (int y = 0; y < box.h; ++y)
            std::memcpy(static_cast<char*>(out) + static_cast<ptrdiff_t>(y) * pitch,
                        in + static_cast<size_t>(y) * static_cast<size_t>(box.w),
                        static_cast<size_t>(box.w) * sizeof(uint32_t));
        SDL_UnlockTexture(scratch_.get());
        SDL_RenderCopy(renderer_, scratch_.get(), &from, &box);
    }
    return true;
}

// The triangles as the renderer holds them: corners truncated to whole pixels, then doubled,
// each with its box (half-open, cut to bounds). Flat ones draw nothing and are left out.
bool TriangleFill::Prepare(const std::vector<SDL_Vertex>& triangles, SDL_Rect bounds) {
    triangles_.clear();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        Triangle t;
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = triangles[i + static_cast<size_t>(k)];
            t.x[k] = static_cast<int>(v.position.x) * 2;
            t.y[k] = static_cast<int>(v.position.y) * 2;
            t.color[k] = v.color;
        }
        const int area = Cross(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2]);
        if (area == 0) continue;
        const bool shaded = !Same(t.color[0], t.color[1]) || !Same(t.color[1], t.color[2]);
        if (shaded && std::abs(area) > kLargestShadedArea) return false;
        const int x0 = std::min({t.x[0], t.x[1], t.x[2]}), x1 = std::max({t.x[0], t.x[1], t.x[2]});
        const int y0 = std::min({t.y[0], t.y[1], t.y[2]}), y1 = std::max({t.y[0], t.y[1], t.y[2]});
        const SDL_Rect box{x0 / 2, y0 / 2, (x1 - x0) / 2, (y1 - y0) / 2};
        if (!SDL_IntersectRect(&box, &bounds, &t.box)) continue;
        triangles_.push_back(t);
    }
    return true;
}

void TriangleFill::Rasterize(const Triangle& t, SDL_Rect area) {
    const int* x = t.x;
    const int* y = t.y;
    const int doubled = Cross(x[0], y[0], x[1], y[1], x[2], y[2]);
    const bool clockwise = doubled > 0;
    const int sign = clockwise ? 1 : -1;
    const WholeDivider byWhole(static_cast<uint32_t>(std::abs(doubled)));
    // Edge functions at the first pixel's centre, and their steps along a row and down a column.
    const int px = t.box.x * 2 + 1, py = t.box.y * 2 + 1;
    const int stepX[3] = {sign * (y[1] - y[2]) * 2, sign * (y[2] - y[0]) * 2, sign * (y[0] - y[1]) * 2};
    const int stepY[3] = {sign * (x[2] - x[1]) * 2, sign * (x[0] - x[2]) * 2, sign * (x[1] - x[0]) * 2};
    int row[3] = {sign * Cross(x[1], y[1], x[2], y[2], px, py), sign * Cross(x[2], y[2], x[0], y[0], px, py),
                  sign * Cross(x[0], y[0], x[1], y[1], px, py)};
    const int bias[3] = {TopLeft(x[1], y[1], x[2], y[2], clockwise) ? 0 : -1,
                         TopLeft(x[2], y[2], x[0], y[0], clockwise) ? 0 : -1,
                         TopLeft(x[0], y[0], x[1], y[1], clockwise) ? 0 : -1};
    const SDL_Color* c = t.color;
    const bool shaded = !Same(c[0], c[1]) || !Same(c[1], c[2]);
    const uint32_t flat = Argb(c[0].r, c[0].g, c[0].b, c[0].a);
    const size_t width = static_cast<size_t>(area.w);
    for (int j = 0; j < t.box.h; ++j) {
        // The row's pixels inside all three edges, worked out from the edge functions rather than
        // tested one by one: each edge bounds the run from one side.
        int first = 0, last = t.box.w - 1;
        for (int k = 0; k < 3; ++k) {
            const int at0 = row[k] + bias[k];
            if (stepX[k] > 0)
                first = std::max(first, CeilDiv(-at0, stepX[k]));
            else if (stepX[k] < 0)
                last = std::min(last, FloorDiv(at0, -stepX[k]));
            else if (at0 < 0)
                last = -1;
        }
        int w0 = row[0] + first * stepX[0], w1 = row[1] + first * stepX[1], w2 = row[2] + first * stepX[2];
        size_t at =
            static_cast<size_t>(t.box.y + j - area.y) * width + static_cast<size_t>(t.box.x - area.x + first);
        for (int i = first; i <= last; ++i, ++at) {
            const size_t layer = covered_[at]++;
            if (layer == static_cast<size_t>(layerCount_)) {
                if (layers_.size() <= layer) layers_.emplace_back();
                layers_[layer].assign(covered_.size(), 0);
                ++layerCount_;
            }
            // Inside, each edge function is at least zero, so the colour sums are too.
            layers_[layer][at] =
                shaded ? Argb(static_cast<int>(
                                  byWhole(static_cast<uint32_t>(w0 * c[0].r + w1 * c[1].r + w2 * c[2].r))),
                              static_cast<int>(
                                  byWhole(static_cast<uint32_t>(w0 * c[0].g + w1 * c[1].g + w2 * c[2].g))),
                              static_cast<int>(
                                  byWhole(static_cast<uint32_t>(w0 * c[0].b + w1 * c[1].b + w2 * c[2].b))),
                              static_cast<int>(
                                  byWhole(static_cast<uint32_t>(w0 * c[0].a + w1 * c[1].a + w2 * c[2].a))))
                       : flat;
            w0 += stepX[0];
            w1 += stepX[1];
            w2 += stepX[2];
        }
        row[0] += stepY[0];
        row[1] += stepY[1];
        row[2] += stepY[2];
    }
}

bool TriangleFill::Scratch(int width, int height) {
    if (scratch_ && width <= scratchWidth_ && height <= scratchHeight_) return true;
    const int w = std::max(width, scratchWidth_), h = std::max(height, scratchHeight_);
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!made) return false;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    scratch_.reset(made, SDL_DestroyTexture);
    scratchWidth_ = w;
    scratchHeight_ = h;
    return true;
}

}  // namespace frontend
