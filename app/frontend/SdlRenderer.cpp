/*
 * Paints a DrawList through an SDL renderer in list order, each command under its own clip. Draw
 * repaints the whole output; DrawWithin repaints one rectangle and skips commands whose box from
 * Bounds misses it, so the boxes must cover whatever the drawing methods touch. Shapes become
 * triangles gathered in vertices_ and cut into pieces, which Flush draws and may record for
 * replay. Texts, pictures and bitmaps are copied from cached textures. With a software renderer,
 * plain rectangles can go straight into the pixels and triangles through a cache or an own fill.
 */
#include "app/frontend/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/frontend/PixelFill.h"
#include "app/frontend/TextLayout.h"
#include "engine/ui/Bitmaps.h"

namespace frontend {
namespace {
using engine::Color;
using engine::Vector2;

// Share of a shape's width its label may take, and the smallest label worth drawing.
constexpr float kLabelWidthShare = 0.86f;
constexpr int kMinLabelPixels = 6;
// A round hole is drawn smooth, however small.
constexpr int kRoundHoleSegments = 12;

// Clamped first, so a colour outside 0 to 1 cannot wrap around in the byte; 0.5 gives 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// These triangles carry no texture, so the texture coordinate stays zero.
SDL_Vertex Vertex(Vector2 p, SDL_Color c) {
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}};
}

// The size stops at zero when the inset eats the whole side: 10x4 inset by 3 becomes 4x0.
engine::Rect Inset(engine::Rect r, float by) {
    return {r.x + by, r.y + by, std::max(0.f, r.width - 2 * by), std::max(0.f, r.height - 2 * by)};
}

// Square, upright and whole: such shapes tile (a dim around a spotlight), so their edges go to
// whole pixels instead of a soft edge, which would show as a seam where two of them meet.
bool TilesThePixelGrid(const RectShape& shape) {
    return shape.cornerRadius <= 0 && shape.rotationDegrees == 0 && shape.fill.method == FillMethod::Full;
}

float Snapped(float v) {
    return std::round(v);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(renderer, fonts_), pictures_(renderer) {
    // The shape cache and the triangle fill exist for the software renderer alone, and only where
    // it can draw into textures. Elsewhere both stay null, which later code takes as the sign to
    // use plain SDL calls.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0 &&
        SDL_RenderTargetSupported(renderer)) {
        shapes_ = std::make_unique<ShapeCache>(renderer);
        fill_ = std::make_unique<TriangleFill>(renderer);
        software_ = true;
    }
}

// Kept as a bare pointer, so the surface has to outlive its use here. Null makes OwnPixels fall
// back to the window's surface.
void SdlRenderer::DrawsInto(SDL_Surface* surface) {
    surface_ = surface;
}

// The pixels the renderer is drawing into now, where they may be written directly: the surface
// of a software renderer (given, or its window's), with no target texture, viewport or scale.
SDL_Surface* SdlRenderer::OwnPixels() {
    // A target texture receives the drawing instead of the surface, so writing to the surface
    // would put the fill in the wrong place.
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* surface = surface_;
    // Asked for again at each fill, because SDL replaces a window's surface when the window is
    // resized.
    if (!surface)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return nullptr;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Direct writes use raw pixel positions and would ignore a viewport offset or a scale that SDL
    // applies to its own calls.
    if (viewport.x != 0 || viewport.y != 0 || sx != 1 || sy != 1) return nullptr;
    return surface;
}

// Fills `rect` (under the clip) with the colour, set (none) or blended over. Where the pixels are
// within reach they are written directly, as SDL's software fill would write them.
void SdlRenderer::FillPixels(SDL_Rect rect, SDL_Color color, SDL_BlendMode blend) {
    SDL_Surface* surface = OwnPixels();
    // Takes also refuses a null surface, so this one test covers unreachable pixels and unsuitable
    // formats.
    if (!PixelFill::Takes(surface, blend)) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &rect);
        return;
    }
    // Direct writes know nothing of SDL's clip or of the surface's edges. Both are cut away here,
    // which meets the demand of PixelFill::Fill that the area lie inside the surface.
    SDL_Rect area{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return;
    }
    if (!SDL_IntersectRect(&area, &rect, &area)) return;
    // What was asked for before must be in the pixels first.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    PixelFill::Fill(surface, area, color, blend);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

SDL_Color SdlRenderer::ToSdl(Color c) {
    return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

void SdlRenderer::Draw(const DrawList& list, const ScreenMapping& mapping) {
    // A clip left by earlier drawing would cut the background fill.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The black clear is for the bars around the logical screen; without bars the background
    // overwrites each pixel anyway.
    if (!BackgroundCoversTheOutput(mapping)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    Fill(list, mapping, nullptr);
    // Set after the background, which is drawn unblended. DrawShape reads this mode back for its
    // direct fills, so it has to be in place before the commands.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& command : list.commands()) {
        if (!ApplyClip(command.clip, mapping)) continue;
        if (const RectShape* shape = command.shape()) DrawShape(*shape, mapping);
        if (const TextBlock* text = command.text()) DrawText(*text, mapping);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawWithin(const DrawList& list, const std::vector<engine::Rect>& bounds,
                             const ScreenMapping& mapping, SDL_Rect within) {
    if (within.w <= 0 || within.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, &within);
    // SDL's clear ignores the clip and would wipe the rest of the output, so the rectangle is
    // filled instead.
    if (!BackgroundCoversTheOutput(mapping)) FillPixels(within, SDL_Color{0, 0, 0, 255}, SDL_BLENDMODE_NONE);
    Fill(list, mapping, &within);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const engine::Rect area{static_cast<float>(within.x), static_cast<float>(within.y),
                            static_cast<float>(within.w), static_cast<float>(within.h)};
    const auto& commands = list.commands();
    for (size_t i = 0; i < commands.size(); ++i) {
        // A command without a box is given the repainted area itself. It then passes the test
        // below and is drawn, so a short list of bounds costs time but loses nothing.
        const engine::Rect& b = i < bounds.size() ? bounds[i] : area;
        // Boxes that merely touch do not overlap: one ending at x = 100 is skipped for an area
        // starting at 100.
        if (b.xMax() <= area.x || b.x >= area.xMax() || b.yMax() <= area.y || b.y >= area.yMax()) continue;
        // Passing the area keeps each command's clip inside it, so pixels outside are left as they
        // were.
        if (!ApplyClip(commands[i].clip, mapping, &within)) continue;
        if (const RectShape* shape = commands[i].shape()) DrawShape(*shape, mapping);
        if (const TextBlock* text = commands[i].text()) DrawText(*text, mapping);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Whether the logical screen, which the background fills, is the size of the output whole: no
// margin is left to clear.
bool SdlRenderer::BackgroundCoversTheOutput(const ScreenMapping& mapping) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const engine::Rect screen = mapping.ToOutput(engine::Rect{
        0, 0, static_cast<float>(mapping.logicalWidth()), static_cast<float>(mapping.logicalHeight())});
    // The comparison is exact, so a bar of a fraction of a pixel still gets cleared. A 1600x900
    // screen in 800x600 starts at y = 75 and does not cover the output.
    return screen.x == 0 && screen.y == 0 && screen.width == static_cast<float>(width) &&
           screen.height == static_cast<float>(height);
}

// The logical screen in the list's background colour.
void SdlRenderer::Fill(const DrawList& list, const ScreenMapping& mapping, const SDL_Rect* within) {
    engine::Rect screen = mapping.ToOutput(engine::Rect{0, 0, static_cast<float>(mapping.logicalWidth()),
                                                        static_cast<float>(mapping.logicalHeight())});
    // The background is made opaque whatever alpha the list gives, since it replaces the pixels
    // instead of blending with them.
    SDL_Color bg = ToSdl(list.background.WithAlpha(1));
    if (within) SDL_RenderSetClipRect(renderer_, within);
    // A screen on whole pixels (as when it fills the output) is filled as those pixels.
    const SDL_Rect whole{static_cast<int>(screen.x), static_cast<int>(screen.y),
                         static_cast<int>(screen.width), static_cast<int>(screen.height)};
    // A value that survives the trip through int is whole: 75 does, 12.5 comes back as 12 and
    // takes the fractional fill below.
    if (static_cast<float>(whole.x) == screen.x && static_cast<float>(whole.y) == screen.y &&
        static_cast<float>(whole.w) == screen.width && static_cast<float>(whole.h) == screen.height) {
        FillPixels(whole, bg, SDL_BLENDMODE_NONE);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_FRect bgRect{screen.x, screen.y, screen.width, screen.height};
    SDL_RenderFillRectF(renderer_, &bgRect);
}

// Gives one box per command, in output pixels and in list order, because DrawWithin matches boxes
// to commands by index.
std::vector<engine::Rect> SdlRenderer::Bounds(const DrawList& list, const ScreenMapping& mapping) {
    std::vector<engine::Rect> out;
    out.reserve(list.size());
    for (const DrawCommand& command : list.commands()) {
        engine::Rect b{};
        if (const RectShape* shape = command.shape()) b = ShapeBounds(*shape, mapping);
        if (const TextBlock* text = command.text()) b = TextBounds(*text, mapping);
        if (command.clip) {
            // Rounded outward like the clip in ApplyClip, so the box keeps each pixel the clip
            // lets through.
            const engine::Rect clip = mapping.ToOutput(*command.clip);
            b = Intersect(b, engine::Rect{std::floor(clip.x), std::floor(clip.y),
                                          std::ceil(clip.xMax()) - std::floor(clip.x),
                                          std::ceil(clip.yMax()) - std::floor(clip.y)});
        }
        out.push_back(b);
    }
    return out;
}

// The turned rectangle's box, grown by the outline and the soft edges around it, and by the
// label where it would stand out of the shape.
engine::Rect SdlRenderer::ShapeBounds(const RectShape& shape, const ScreenMapping& mapping) {
    if (shape.rect.width <= 0 || shape.rect.height <= 0) return {};
    const engine::Rect box = mapping.ToOutput(shape.rect);
    const float turn = shape.rotationDegrees * engine::kDeg2Rad;
    // Absolute values make the box the same for turns either way. A 100x20 box turned by 90
    // degrees has c = 0 and s = 1, giving half sizes of 10 and 50.
    const float c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    float halfW = (box.width * c + box.height * s) / 2, halfH = (box.width * s + box.height * c) / 2;
    if (!shape.label.empty() && shape.picture.empty()) {
        LabelPlace label = PlaceLabel(shape, mapping);
        // The label is drawn upright and centred even on a turned shape, so its half size is
        // compared with that of the turned box. The extra pixel allows for the rounding in
        // GlyphPlace.
        if (label.glyphs) {
            halfW = std::max(halfW, static_cast<float>(label.glyphs->width) / 2 + 1);
            halfH = std::max(halfH, static_cast<float>(label.glyphs->height) / 2 + 1);
        }
    }
    // Two pixels cover the soft edges, which reach at most 0.75 pixel outward. The outline adds
    // its drawn width, at least one pixel: width 2 at scale 1.5 makes the growth 5.
    const float grow = 2 + (shape.outline ? std::max(shape.outlineWidth * mapping.scale(), 1.f) : 0);
    const Vector2 centre = box.center();
    return {centre.x - halfW - grow, centre.y - halfH - grow, 2 * (halfW + grow), 2 * (halfH + grow)};
}

// The union of the glyph boxes as placed, with room for overhanging strokes.
engine::Rect SdlRenderer::TextBounds(const TextBlock& text, const ScreenMapping& mapping) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const TextPiece& piece : LayoutText(text, mapping)) {
        const TextExtent m = fonts_.Measure(piece.text, piece.sizePixels, piece.bold, piece.italic);
        // A quarter of the font size plus two pixels on each side: 7 pixels for a size of 20.
        const float pad = 2 + 0.25f * static_cast<float>(piece.sizePixels);
        // Rounded as GlyphPlace rounds, so the box follows where the glyphs land.
        const float px0 = std::round(piece.x) - pad, py0 = std::round(piece.y) - pad;
        const float px1 = std::round(piece.x) + m.width + pad, py1 = std::round(piece.y) + m.lineHeight + pad;
        // The first piece sets the box; merging it with the zeros above would stretch the box to
        // the output's corner.
        x0 = any ? std::min(x0, px0) : px0;
        y0 = any ? std::min(y0, py0) : py0;
        x1 = any ? std::max(x1, px1) : px1;
        y1 = any ? std::max(y1, py1) : py1;
        any = true;
    }
    return any ? engine::Rect{x0, y0, x1 - x0, y1 - y0} : engine::Rect{};
}

bool SdlRenderer::ApplyClip(const std::optional<engine::Rect>& clip, const ScreenMapping& mapping,
                            const SDL_Rect* within) {
    if (!clip) {
        // With no area given either, the null pointer turns clipping off, which also removes the
        // previous command's clip.
        SDL_RenderSetClipRect(renderer_, within);
        return true;
    }
    engine::Rect r = mapping.ToOutput(*clip);
    // Edges go outward to whole pixels, so a partly covered pixel stays visible: 10.4 to 20.2
    // becomes 10 to 21.
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    if (within) {
        x0 = std::max(x0, within->x);
        y0 = std::max(y0, within->y);
        x1 = std::min(x1, within->x + within->w);
        y1 = std::min(y1, within->y + within->h);
    }
    // Nothing would be visible. The renderer still has the clip of an earlier command, so the
    // caller must skip this one.
    if (x1 <= x0 || y1 <= y0) return false;
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
    return true;
}

Polygon SdlRenderer::ToOutput(const Polygon& logical, const ScreenMapping& mapping) const {
    Polygon out;
    out.reserve(logical.size());
    for (Vector2 p : logical) out.push_back(mapping.ToOutput(p));
    return out;
}

// A picture takes precedence over a bitmap, and either replaces the body, outline and label.
// Otherwise the order is body, outline, label, so the label ends on top.
void SdlRenderer::DrawShape(const RectShape& shape, const ScreenMapping& mapping) {
    if (shape.rect.width <= 0 || shape.rect.height <= 0) return;
    if (!shape.picture.empty()) return DrawPicture(shape, mapping);
    if (!shape.bitmap.empty()) return DrawBitmap(shape, mapping);
    // This test and the one in DrawPieces have to stay opposites, or a body would be painted twice
    // or not at all.
    if (!shape.roundHole && shape.color.a > 0 && TilesThePixelGrid(shape)) {
        const engine::Rect out = mapping.ToOutput(shape.rect);
        const float x0 = Snapped(out.x), y0 = Snapped(out.y);
        // The far edges are rounded, not the width, so neighbours agree on a shared edge: 0.4 to
        // 10.5 becomes 0 to 11, and 10.5 to 20.2 becomes 11 to 20.
        const SDL_FRect snapped{x0, y0, Snapped(out.xMax()) - x0, Snapped(out.yMax()) - y0};
        const SDL_Color c = ToSdl(shape.color);
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer_, &blend);
        // Rounded, the corners are whole pixels; the renderer makes a fill at least a pixel wide.
        if (snapped.w >= 1 && snapped.h >= 1 && std::abs(snapped.x) < 1e6f && std::abs(snapped.y) < 1e6f) {
            FillPixels({static_cast<int>(snapped.x), static_cast<int>(snapped.y), static_cast<int>(snapped.w),
                        static_cast<int>(snapped.h)},
                       c, blend);
        } else {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &snapped);
        }
    }
    // With a shape cache, a shape is drawn directly the first time, recorded when its key comes
    // again, and replayed after that. A shape that changes each frame therefore does not fill the
    // store with recordings used once.
    if (!shapes_) {
        DrawPieces(shape, mapping);
    } else if (const ShapeKey key = KeyOf(shape, mapping); std::vector<Piece>* pieces = drawn_.Find(key)) {
        for (Piece& piece : *pieces) DrawPiece(piece);
    } else if (const size_t hash = ShapeKeyHash()(key); seenOnce_[hash % seenOnce_.size()] != hash) {
        // Each hash has one slot, which a different shape may overwrite. That just puts off a
        // recording, because replay looks up the key itself.
        seenOnce_[hash % seenOnce_.size()] = hash;
        DrawPieces(shape, mapping);
    } else {
        std::vector<Piece> recorded;
        // Points at a local vector, so it must be null again before that vector is moved into the
        // store.
        recording_ = &recorded;
        DrawPieces(shape, mapping);
        recording_ = nullptr;
        drawn_.Insert(key, std::move(recorded));
    }
    // Drawn outside the recording, which is why the shape's key carries nothing of the label.
    if (!shape.roundHole && !shape.label.empty()) DrawLabel(shape, mapping);
}

// What of a shape is drawn as triangles: a round hole, or the body (unless it tiles the pixel
// grid) and the outline.
void SdlRenderer::DrawPieces(const RectShape& shape, const ScreenMapping& mapping) {
    if (shape.roundHole) return DrawRoundHole(shape, mapping);
    // Curves are divided by their radius in output pixels, so an enlarged shape gets finer
    // corners.
    int segments = ShapeGeometry::SegmentsForRadius(shape.cornerRadius * mapping.scale());
    if (shape.color.a > 0 && !TilesThePixelGrid(shape)) {
        Polygon body = ShapeGeometry::RoundedRect(shape.rect, shape.cornerRadius, segments);
        std::vector<Polygon> parts = ShapeGeometry::Filled(body, shape.rect, shape.fill);
        for (const Polygon& part : parts) {
            // Each part turns about the centre of the whole rectangle, so the parts keep their
            // places. Turning happens before the flip to output coordinates, while y still runs
            // up.
            Polygon turned = ShapeGeometry::Rotated(part, shape.rect.center(), shape.rotationDegrees);
            // A body in several parts gets hard edges, because soft ones would show as seams where
            // the parts meet.
            FillConvex(ToOutput(turned, mapping), shape.color, parts.size() == 1);
            Flush();
        }
    }
    if (shape.outline && shape.outline->a > 0 && shape.outlineWidth > 0)
        DrawOutline(shape, mapping, segments);
}

// The recording does not own the texture, which may be gone by now; the lock keeps it alive during
// the copy. If it is gone, the stored triangles are drawn again and the piece is offered to the
// cache anew.
void SdlRenderer::DrawPiece(Piece& piece) {
    if (const std::shared_ptr<SDL_Texture> texture = piece.kept.texture.lock()) {
        SDL_RenderCopy(renderer_, texture.get(), nullptr, &piece.kept.place);
        return;
    }
    DrawTriangles(piece.triangles, &piece.kept);
}

// Through a kept texture where the shape cache gives the same pixels, else the own fill, else
// the renderer itself.
void SdlRenderer::DrawTriangles(const std::vector<SDL_Vertex>& triangles, ShapeCache::Kept* kept) {
    // Draw returning false means the triangles were not drawn, so the next way has to take them.
    if (shapes_ && shapes_->Draw(triangles, kept)) return;
    if (fill_ && fill_->Draw(triangles)) return;
    SDL_RenderGeometry(renderer_, nullptr, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
}

// The key holds each value that DrawPieces and the methods it calls read. A new field that changes
// the triangles must be added here, or an old recording would be replayed for a different shape.
// The mapping's offset follows from its sizes and needs no entry.
SdlRenderer::ShapeKey SdlRenderer::KeyOf(const RectShape& shape, const ScreenMapping& mapping) {
    const engine::Color outline = shape.outline.value_or(engine::Color{-1, -1, -1, -1});
    return ShapeKey{{shape.rect.x,
                     shape.rect.y,
                     shape.rect.width,
                     shape.rect.height,
                     shape.color.r,
                     shape.color.g,
                     shape.color.b,
                     shape.color.a,
                     shape.cornerRadius,
                     shape.rotationDegrees,
                     outline.r,
                     outline.g,
                     outline.b,
                     outline.a,
                     shape.outlineWidth,
                     static_cast<float>(shape.fill.method),
                     shape.fill.amount,
                     static_cast<float>(shape.fill.origin),
                     shape.fill.clockwise ? 1.f : 0.f,
                     shape.roundHole ? 1.f : 0.f,
                     mapping.scale(),
                     static_cast<float>(mapping.logicalWidth()),
                     static_cast<float>(mapping.logicalHeight()),
                     static_cast<float>(mapping.outputWidth()),
                     static_cast<float>(mapping.outputHeight()),
                     shape.outline ? 1.f : 0.f}};
}

size_t SdlRenderer::ShapeKeyHash::operator()(const ShapeKey& key) const {
    // Hashes the bytes of the values, so the key must stay a packed array without padding between
    // its members.
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(key.values.data()), sizeof(key.values)));
}

// The rectangle less its inscribed rounded shape: a ring from the square corners to the curve,
// vertex for vertex.
void SdlRenderer::DrawRoundHole(const RectShape& shape, const ScreenMapping& mapping) {
    if (shape.color.a <= 0) return;
    // Half the shorter side: a square gets a circle, a 100x40 rectangle a capsule with radius 20.
    const float radius = std::min(shape.rect.width, shape.rect.height) / 2;
    const int segments =
        std::max(kRoundHoleSegments, ShapeGeometry::SegmentsForRadius(radius * mapping.scale()));
    const Vector2 centre = shape.rect.center();
    // Both polygons use the same number of segments although this one has square corners, because
    // FillRing joins the vertices by index.
    Polygon outer = ShapeGeometry::RoundedRect(shape.rect, 0, segments);
    Polygon inner = ShapeGeometry::RoundedRect(shape.rect, radius, segments);
    outer = ToOutput(ShapeGeometry::Rotated(outer, centre, shape.rotationDegrees), mapping);
    inner = ToOutput(ShapeGeometry::Rotated(inner, centre, shape.rotationDegrees), mapping);
    // Upright, its square meets the plain pieces around it on their whole-pixel edges.
    if (shape.rotationDegrees == 0)
        for (Vector2& p : outer) p = {Snapped(p.x), Snapped(p.y)};
    FillRing(outer, inner, shape.color, shape.color);
    Flush();
}

void SdlRenderer::DrawOutline(const RectShape& shape, const ScreenMapping& mapping, int segments) {
    // At least one output pixel wide: at scale 0.5 a width of 1 is raised to 2 logical units.
    float width = std::max(shape.outlineWidth, 1 / mapping.scale());
    Polygon outer = ShapeGeometry::RoundedRect(shape.rect, shape.cornerRadius, segments);
    // The inner radius shrinks by the width, which keeps the band evenly thick around the corners.
    // Where the width exceeds the radius, the inner corners are square.
    Polygon inner = ShapeGeometry::RoundedRect(Inset(shape.rect, width),
                                               std::max(0.f, shape.cornerRadius - width), segments);
    Vector2 centre = shape.rect.center();
    outer = ToOutput(ShapeGeometry::Rotated(outer, centre, shape.rotationDegrees), mapping);
    inner = ToOutput(ShapeGeometry::Rotated(inner, centre, shape.rotationDegrees), mapping);
    // The solid band lies inside the rectangle's edge. The second ring fades from the outline
    // colour to nothing over 0.75 pixel outside it.
    FillRing(outer, inner, *shape.outline, *shape.outline);
    FillRing(ShapeGeometry::Inflated(outer, 0.75f), outer, shape.outline->WithAlpha(0), *shape.outline);
    Flush();
}

// Bounds and drawing both use this, so they agree on the label's size. The bold text is measured
// at the size its height share asks for and reduced in proportion if too wide: in a box of 100 the
// room is 86, so 24 pixels measuring 200 become 10.
SdlRenderer::LabelPlace SdlRenderer::PlaceLabel(const RectShape& shape, const ScreenMapping& mapping) {
    engine::Rect box = mapping.ToOutput(shape.rect);
    int size = TextLayout::PixelSize(shape.rect.height * shape.labelHeightShare, mapping.scale());
    float width = fonts_.Measure(shape.label, size, true).width;
    float room = box.width * kLabelWidthShare;
    if (width > room && width > 0) size = static_cast<int>(static_cast<float>(size) * room / width);
    // The empty result has null glyphs, which both callers test before using the size of the text.
    if (size < kMinLabelPixels) return {};
    return {size, texts_.Get(shape.label, size, true)};
}

void SdlRenderer::DrawLabel(const RectShape& shape, const ScreenMapping& mapping) {
    const TextCache::Glyphs* glyphs = PlaceLabel(shape, mapping).glyphs;
    if (!glyphs) return;
    engine::Rect box = mapping.ToOutput(shape.rect);
    Vector2 c = box.center();
    float w = static_cast<float>(glyphs->width), h = static_cast<float>(glyphs->height);
    DrawGlyphs(*glyphs, shape.labelColor, SDL_FRect{c.x - w / 2, c.y - h / 2, w, h});
}

void SdlRenderer::DrawPicture(const RectShape& shape, const ScreenMapping& mapping) {
    const PictureCache::Texture* picture = pictures_.Get(shape.picture);
    if (!picture || picture->width <= 0 || picture->height <= 0 || shape.color.a <= 0) return;
    engine::Rect box = mapping.ToOutput(shape.rect);
    // The smaller ratio keeps the picture's proportions inside the box. A 100x50 picture in a
    // 40x40 box is drawn 40x20, with 10 pixels free above and below.
    float fit = std::min(box.width / static_cast<float>(picture->width),
                         box.height / static_cast<float>(picture->height));
    float w = static_cast<float>(picture->width) * fit, h = static_cast<float>(picture->height) * fit;
    Vector2 c = box.center();
    SDL_FRect where{c.x - w / 2, c.y - h / 2, w, h};
    // Mirrored or turned, the software renderer scales the picture whole to its drawn size first,
    // whatever the clip, and turns that about the unrounded centre.
    // Mirrored alone, its mirrored copy is drawn as it stands.
    bool mirrored = false;
    if (shape.rotationDegrees != 0 || shape.flipX || ScalesAsItDraws(where)) {
        // A turned picture is not mirrored beforehand; its flip is left to the turning step.
        const bool mirror = shape.flipX && shape.rotationDegrees == 0;
        // Without a sized copy the original stays in use, and the renderer scales it while
        // drawing.
        if (const PictureCache::Texture* sized =
                pictures_.Sized(shape.picture, static_cast<int>(w), static_cast<int>(h), mirror)) {
            picture = sized;
            mirrored = mirror;
        }
    }
    SDL_Color tint = ToSdl(shape.color);
    SDL_Texture* texture = picture->texture.get();
    // Tint and alpha belong to the texture and stay on it, and the cached texture is shared by
    // other shapes, so both are set at each draw.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // A mirrored copy already holds the flipped pixels; flipping it again would undo the
    // mirroring.
    if (shape.rotationDegrees == 0 && (!shape.flipX || mirrored)) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &where);
        return;
    }
    // Turned again the same way, it is copied as turned the first time, from where the renderer
    // would place it: the truncated corner of its box.
    if (shape.rotationDegrees != 0)
        if (const PictureCache::TurnedTexture* turned =
                pictures_.Turned(shape.picture, static_cast<int>(w), static_cast<int>(h), w, h,
                                 -shape.rotationDegrees, shape.flipX)) {
            SDL_Texture* copy = turned->texture.get();
            // The turned copy is a texture of its own and needs the tint set again.
            SDL_SetTextureColorMod(copy, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(copy, tint.a);
            // The position is truncated before the margin comes off: x = 50.7 with a margin of 8
            // gives 42.
            const SDL_Rect place{static_cast<int>(where.x) - turned->margin,
                                 static_cast<int>(where.y) - turned->margin, turned->width, turned->height};
            SDL_RenderCopy(renderer_, copy, nullptr, &place);
            return;
        }
    // The output's y runs down, so a counter-clockwise turn is a negative SDL angle.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &where, -shape.rotationDegrees, nullptr,
                      shape.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// Whether a picture scaled to where's whole-pixel size beforehand and drawn unscaled shows the same
// pixels as one scaled while drawn. The software renderer scales a picture whole into its drawn
// size, then copies it, unless a clip cuts it inside the output: it then scales the visible part
// alone, which samples the picture a little differently.
bool SdlRenderer::ScalesAsItDraws(SDL_FRect where) {
    // Without a clip nothing cuts the picture, so it is scaled whole.
    if (!SDL_RenderIsClipEnabled(renderer_)) return true;
    // The software renderer places a copy at the truncated position and size.
    const SDL_Rect drawn{static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.w),
                         static_cast<int>(where.h)};
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const auto inside = [](const SDL_Rect& r, const SDL_Rect& box) {
        return r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w && r.y + r.h <= box.y + box.h;
    };
    if (inside(drawn, clip)) return true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The clip cuts the picture here. In an 800x600 output, a picture from x = 10 to 60 under a
    // clip starting at 30 gives false if its height fits too; one starting at x = -5 reaches past
    // the output and gives true.
    return !inside(drawn, SDL_Rect{0, 0, w, h});
}

void SdlRenderer::DrawBitmap(const RectShape& shape, const ScreenMapping& mapping) {
    // The first use of a name creates an empty entry, and the missing texture makes the next test
    // build it.
    auto& held = bitmaps_[shape.bitmap];
    if (!held.second || held.first != shape.bitmapVersion) {
        // The old texture goes before the lookup, so a missing bitmap or one of another version
        // draws nothing instead of outdated pixels. The empty entry makes the next draw try again.
        held = {};
        const auto bitmap = engine::Bitmaps::Find(shape.bitmap);
        if (!bitmap || bitmap->version != shape.bitmapVersion || bitmap->width <= 0 || bitmap->height <= 0)
            return;
        SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              bitmap->width, bitmap->height);
        if (!made) return;
        // Rows follow each other without gaps at four bytes a pixel, so a row of 100 pixels is 400
        // bytes.
        SDL_UpdateTexture(made, nullptr, bitmap->rgba.data(), bitmap->width * 4);
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        held = {bitmap->version, std::shared_ptr<SDL_Texture>(made, SDL_DestroyTexture)};
    }
    if (shape.color.a <= 0) return;
    const engine::Rect box = mapping.ToOutput(shape.rect);
    // The bitmap is stretched to the whole box, unlike a picture, which keeps its proportions.
    SDL_FRect where{box.x, box.y, box.width, box.height};
    SDL_Color tint = ToSdl(shape.color);
    SDL_Texture* texture = held.second.get();
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &where, -shape.rotationDegrees, nullptr,
                      shape.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// TextBounds and DrawText both lay out through this, so the boxes match what is drawn. It measures
// with the font book that the text cache was given.
std::vector<TextPiece> SdlRenderer::LayoutText(const TextBlock& text, const ScreenMapping& mapping) {
    auto measure = [this](const std::string& s, int size, bool bold, bool italic) {
        return fonts_.Measure(s, size, bold, italic);
    };
    return TextLayout::Layout(text, mapping.ToOutput(text.rect), mapping.scale(), measure);
}

void SdlRenderer::DrawText(const TextBlock& text, const ScreenMapping& mapping) {
    for (const TextPiece& piece : LayoutText(text, mapping)) {
        // A piece without glyphs is passed over; the others keep their places, because the layout
        // is already done.
        if (const TextCache::Glyphs* glyphs =
                texts_.Get(piece.text, piece.sizePixels, piece.bold, piece.italic)) {
            SDL_FRect where{piece.x, piece.y, static_cast<float>(glyphs->width),
                            static_cast<float>(glyphs->height)};
            DrawGlyphs(*glyphs, piece.color, where);
        }
    }
}

// A glyph texture copied at its own size to a whole pixel keeps its pixels as rendered; a
// fractional position could blur them.
SDL_FRect SdlRenderer::GlyphPlace(SDL_FRect where) {
    return SDL_FRect{std::round(where.x), std::round(where.y), where.w, where.h};
}

void SdlRenderer::DrawGlyphs(const TextCache::Glyphs& glyphs, Color color, SDL_FRect where) {
    if (color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    SDL_Texture* texture = glyphs.texture.get();
    // The cache is asked for glyphs without a colour, so one texture serves text in different
    // colours and is tinted at each draw.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_FRect place = GlyphPlace(where);
    SDL_RenderCopyF(renderer_, texture, nullptr, &place);
}

// Draws a fan from the first vertex, which fills the polygon correctly only if it is convex; four
// corners give two triangles.
void SdlRenderer::FillConvex(const Polygon& polygon, Color color, bool softEdge) {
    if (polygon.size() < 3) return;
    float area = std::abs(ShapeGeometry::Area(polygon));
    // Up to 16 square pixels, such as 4x4, the edge stays hard, since moving it half a pixel
    // inward would take much of the shape.
    softEdge = softEdge && area > 16;
    // The soft edge is centred on the true one: full colour ends half a pixel inside, and the ring
    // added below fades to nothing half a pixel outside.
    Polygon core = softEdge ? ShapeGeometry::Inflated(polygon, -0.5f) : polygon;
    SDL_Color c = ToSdl(color);
    for (size_t i = 1; i + 1 < core.size(); ++i) {
        vertices_.push_back(Vertex(core[0], c));
        vertices_.push_back(Vertex(core[i], c));
        vertices_.push_back(Vertex(core[i + 1], c));
    }
    pieces_.push_back(vertices_.size());
    if (softEdge) FillRing(ShapeGeometry::Inflated(polygon, 0.5f), core, color.WithAlpha(0), color);
}

// Joins the two outlines with two triangles per side and blends from one colour to the other
// across the ring. Vertices are paired by index, so both polygons must start at the same corner
// and run the same way.
void SdlRenderer::FillRing(const Polygon& outer, const Polygon& inner, Color outerColor, Color innerColor) {
    size_t n = std::min(outer.size(), inner.size());
    if (n < 3) return;
    SDL_Color co = ToSdl(outerColor), ci = ToSdl(innerColor);
    for (size_t i = 0; i < n; ++i) {
        // The last vertex joins the first, which closes the ring.
        size_t j = (i + 1) % n;
        vertices_.push_back(Vertex(outer[i], co));
        vertices_.push_back(Vertex(outer[j], co));
        vertices_.push_back(Vertex(inner[i], ci));
        vertices_.push_back(Vertex(inner[i], ci));
        vertices_.push_back(Vertex(outer[j], co));
        vertices_.push_back(Vertex(inner[j], ci));
    }
    pieces_.push_back(vertices_.size());
}

// Draws the triangles gathered since the last flush piece by piece, each through the shape cache
// or the own fill where there are.
void SdlRenderer::Flush() {
    // Each entry in pieces_ is the end of a piece in vertices_. A square body with a soft edge
    // gives 6 and 30: the body is vertices 0 to 5, its ring 6 to 29.
    size_t from = 0;
    for (size_t to : pieces_) {
        if (to > from) {
            piece_.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(from),
                          vertices_.begin() + static_cast<std::ptrdiff_t>(to));
            if (recording_) {
                // Stored before it is drawn, so that what the cache notes in kept lands in the
                // recorded piece and serves the replay.
                recording_->push_back(Piece{piece_, {}});
                DrawPiece(recording_->back());
            } else {
                DrawTriangles(piece_, nullptr);
            }
        }
        from = to;
    }
    vertices_.clear();
    pieces_.clear();
}

void SdlRenderer::UseShapeCopies(bool on) {
    // Switching off is final for this renderer, and passing true changes nothing. Without the
    // cache DrawShape stops recording and replaying; rectangles may still be written straight into
    // the pixels.
    if (on) return;
    shapes_.reset();
    fill_.reset();
}

}  // namespace frontend
