#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/DrawList.h"
#include "app/frontend/LruCache.h"
#include "app/frontend/PictureCache.h"
#include "app/frontend/ScreenMapping.h"
#include "app/frontend/ShapeCache.h"
#include "app/frontend/ShapeGeometry.h"
#include "app/frontend/TextCache.h"
#include "app/frontend/TextLayout.h"
#include "app/frontend/TriangleFill.h"

namespace frontend {

// Draws a DrawList with an SDL renderer: shapes as triangles with a one-pixel soft edge,
// texts through the text cache, pictures through the picture cache. The font engine must be running
// (SdlSession).
class SdlRenderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Clears the output, fills the logical screen with the list's background and draws it.
    void Draw(const DrawList& list, const ScreenMapping& mapping);
    // Draws the list again inside `within` only, over a frame drawn before at the same mapping:
    // the pixels there are cleared and drawn by the commands whose bounds meet it.
    void DrawWithin(const DrawList& list, const std::vector<engine::Rect>& bounds,
                    const ScreenMapping& mapping, SDL_Rect within);
    // The output pixels each command of the list may touch, in list order.
    std::vector<engine::Rect> Bounds(const DrawList& list, const ScreenMapping& mapping);
    // The surface a software renderer made over it draws into (SDL_CreateSoftwareRenderer), so
    // plain fills may be written into it directly; a window's surface is found without it.
    void DrawsInto(SDL_Surface* surface);
    TextCache& texts() { return texts_; }
    FontBook& fonts() { return fonts_; }
    PictureCache& pictures() { return pictures_; }
    // Null on renderers that draw shapes cheaply as they go.
    const ShapeCache* shapes() const { return shapes_.get(); }
    // Turns the kept shape textures and the own fill off: every shape is then drawn triangle by
    // triangle by the renderer.
    void UseShapeCopies(bool on);

    static SDL_Color ToSdl(engine::Color c);
    // Text textures are rendered at their drawn size; placed off the pixel grid, a filtering
    // renderer smears each one-pixel stem over two grey columns.
    static SDL_FRect GlyphPlace(SDL_FRect where);

  private:
    struct LabelPlace {
        int size = 0;
        const TextCache::Glyphs* glyphs = nullptr;
    };
    // What a shape's triangles depend on: its geometry and colours, and the mapping.
    struct ShapeKey {
        std::array<float, 26> values;
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        size_t operator()(const ShapeKey& key) const;
    };
    // One piece of a shape's triangles, and the kept texture it was last drawn from.
    struct Piece {
        std::vector<SDL_Vertex> triangles;
        ShapeCache::Kept kept;
    };
    static ShapeKey KeyOf(const RectShape& shape, const ScreenMapping& mapping);

    void Fill(const DrawList& list, const ScreenMapping& mapping, const SDL_Rect* within);
    bool BackgroundCoversTheOutput(const ScreenMapping& mapping);
    SDL_Surface* OwnPixels();
    void FillPixels(SDL_Rect rect, SDL_Color color, SDL_BlendMode blend);
    bool ApplyClip(const std::optional<engine::Rect>& clip, const ScreenMapping& mapping,
                   const SDL_Rect* within = nullptr);
    engine::Rect ShapeBounds(const RectShape& shape, const ScreenMapping& mapping);
    engine::Rect TextBounds(const TextBlock& text, const ScreenMapping& mapping);
    // The label's pixel size and glyphs, or none when it is too small to draw.
    LabelPlace PlaceLabel(const RectShape& shape, const ScreenMapping& mapping);
    std::vector<TextPiece> LayoutText(const TextBlock& text, const ScreenMapping& mapping);
    void DrawShape(const RectShape& shape, const ScreenMapping& mapping);
    void DrawPieces(const RectShape& shape, const ScreenMapping& mapping);
    void DrawPiece(Piece& piece);
    void DrawTriangles(const std::vector<SDL_Vertex>& triangles, ShapeCache::Kept* kept);
    void DrawOutline(const RectShape& shape, const ScreenMapping& mapping, int segments);
    void DrawRoundHole(const RectShape& shape, const ScreenMapping& mapping);
    void DrawLabel(const RectShape& shape, const ScreenMapping& mapping);
    void DrawPicture(const RectShape& shape, const ScreenMapping& mapping);
    void DrawBitmap(const RectShape& shape, const ScreenMapping& mapping);
    bool ScalesAsItDraws(SDL_FRect where);
    void DrawText(const TextBlock& text, const ScreenMapping& mapping);
    void DrawGlyphs(const TextCache::Glyphs& glyphs, engine::Color color, SDL_FRect where);
    void FillConvex(const Polygon& polygon, engine::Color color, bool softEdge);
    void FillRing(const Polygon& outer, const Polygon& inner, engine::Color outerColor,
                  engine::Color innerColor);
    void Flush();
    Polygon ToOutput(const Polygon& logical, const ScreenMapping& mapping) const;

    SDL_Renderer* renderer_;
    bool software_ = false;
    SDL_Surface* surface_ = nullptr;
    FontBook fonts_;
    TextCache texts_;
    PictureCache pictures_;
    // Textures of run-time bitmaps by name, with the version they were made from.
    std::map<std::string, std::pair<uint64_t, std::shared_ptr<SDL_Texture>>> bitmaps_;
    std::unique_ptr<ShapeCache> shapes_;
    std::unique_ptr<TriangleFill> fill_;
    // Triangles gathered for one flush, and where each piece of them ends.
    std::vector<SDL_Vertex> vertices_;
    std::vector<size_t> pieces_;
    std::vector<SDL_Vertex> piece_;
    // The pieces of shapes drawn before, in drawing order, so a shape drawn again (most are, frame
    // after frame) is neither built nor looked up triangle by triangle. Only with the shape cache.
    LruCache<ShapeKey, std::vector<Piece>, ShapeKeyHash> drawn_{2048};
    // Hashes of shapes drawn once: a shape is remembered from its second drawing, so those seen
    // once (a moving spark, a fading one) cost no copy of their triangles. One slot a hash, a
    // newer shape taking the slot of an older one: a frame of new sparks costs no allocation.
    std::vector<size_t> seenOnce_ = std::vector<size_t>(8192, 0);
    // Where Flush records the pieces it draws, while a shape is drawn the first time.
    std::vector<Piece>* recording_ = nullptr;
};

}  // namespace frontend
