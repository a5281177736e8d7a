/*
 * Compares our triangle fill with SDL's own software renderer, pixel by pixel. For each piece two
 * equal outputs get the same backdrop, one is filled by SDL_RenderGeometry and the other by the
 * fill under test, and both are read back and counted for differences. The fill also returns
 * whether it took the work, which is checked separately: true for the pieces it must match, false
 * for those it must leave to the renderer.
 */
#include "app/frontend/TriangleFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace frontend {
namespace {

constexpr int kWidth = 160, kHeight = 120;

using Triangles = std::vector<SDL_Vertex>;

SDL_Vertex V(float x, float y, SDL_Color c) {
    // The texture coordinates stay zero because the geometry is drawn without a texture.
    return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{0, 0}};
}

// A fan over a polygon of n corners around a centre, as shapes are drawn.
Triangles Fan(float cx, float cy, float radius, int n, SDL_Color c) {
    // The triangles all start at corner 0, giving n - 2 of them: 24 corners make 22 triangles, or
    // 66 vertices. Neighbours share an edge, which is where a pixel blended twice or missed would
    // show.
    Triangles out;
    auto corner = [&](int i) {
        // The start is turned by 0.3 radians and the height squeezed to 0.8, so the edges don't
        // mirror each other about the axes.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n) + 0.3f;
        return SDL_FPoint{cx + radius * std::cos(a), cy + radius * 0.8f * std::sin(a)};
    };
    for (int i = 1; i + 1 < n; ++i)
        for (SDL_FPoint p : {corner(0), corner(i), corner(i + 1)}) out.push_back(V(p.x, p.y, c));
    return out;
}

// A soft ring between two such polygons: see-through outside, fuller inside.
Triangles Ring(float cx, float cy, float radius, int n, SDL_Color outer, SDL_Color inner) {
    Triangles out;
    auto at = [&](int i, float r) {
        // Taking i modulo n makes the last corner exactly the first one. An angle of a full turn
        // would round to a slightly different point and leave the ring not quite closed.
        const float a = 6.2831853f * static_cast<float>(i % n) / static_cast<float>(n);
        return SDL_FPoint{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    for (int i = 0; i < n; ++i) {
        // Each step is a four-cornered strip 1.5 pixels wide, split along the edge from o1 to i0;
        // 20 corners give 40 triangles.
        const SDL_FPoint o0 = at(i, radius + 1.5f), o1 = at(i + 1, radius + 1.5f), i0 = at(i, radius),
                         i1 = at(i + 1, radius);
        out.insert(out.end(), {V(o0.x, o0.y, outer), V(o1.x, o1.y, outer), V(i0.x, i0.y, inner),
                               V(i0.x, i0.y, inner), V(o1.x, o1.y, outer), V(i1.x, i1.y, inner)});
    }
    return out;
}

// The renderer drawing into an RGB888 surface (screenshots) or into an ARGB8888 target texture
// (the window's kept frame), over stripes of several colours so a wrong blend shows.
struct Output {
    explicit Output(bool intoTexture)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888),
                  SDL_FreeSurface),
          renderer(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer) {
        // The target stays set for the life of the output, so backdrop, fill and reading back all
        // work on the texture and not on the surface.
        if (intoTexture && renderer) {
            target.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           kWidth, kHeight));
            SDL_SetRenderTarget(renderer.get(), target.get());
        }
    }

    // Paints the stripes over the whole output, then leaves the renderer in the state the fill
    // starts from. The old clip goes first, or it would cut the stripes, and blending is off so
    // that their alpha is written as it is.
    void Backdrop(const std::optional<SDL_Rect>& clip) {
        SDL_Renderer* r = renderer.get();
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        for (int i = 0; i < 8; ++i) {
            // Alpha falls from 255 in the first stripe to 115 in the last, so a texture output
            // also shows a wrong alpha result.
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(30 * i), static_cast<Uint8>(250 - 29 * i),
                                   static_cast<Uint8>(i % 2 ? 200 : 40), static_cast<Uint8>(255 - 20 * i));
            const SDL_Rect stripe{0, i * kHeight / 8, kWidth, kHeight / 8};
            SDL_RenderFillRect(r, &stripe);
        }
        // This must come after the stripes: untextured geometry takes its blend mode from the
        // renderer, and the clip is meant for the piece alone.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(r, clip ? &*clip : nullptr);
    }

    // Every byte of every pixel, alpha too where the output has it.
    std::vector<Uint32> Pixels() {
        std::vector<Uint32> out(static_cast<size_t>(kWidth) * kHeight);
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        SDL_RenderReadPixels(renderer.get(), nullptr,
                             target ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, out.data(),
                             kWidth * 4);
        // RGB888 has no alpha, so the top byte means nothing and is cleared before the comparison.
        if (!target)
            for (Uint32& p : out) p &= 0xffffff;
        return out;
    }

    // The order of these members matters. The renderer is made from the surface, and destruction
    // runs backwards: texture, renderer, surface. Destroying a renderer frees its textures too, so
    // the texture has to go before it.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface;
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer;
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> target{nullptr, SDL_DestroyTexture};
};

struct Piece {
    const char* name;
    Triangles triangles;
    std::optional<SDL_Rect> clip;
};

// The pixels differing between the renderer's fill and ours, and whether ours drew at all.
int DifferingPixels(const Piece& piece, bool intoTexture, bool& drew) {
    // Two separate outputs, so that neither fill blends over the other's result.
    Output theirs(intoTexture), ours(intoTexture);
    theirs.Backdrop(piece.clip);
    SDL_RenderGeometry(theirs.renderer.get(), nullptr, piece.triangles.data(),
                       static_cast<int>(piece.triangles.size()), nullptr, 0);
    ours.Backdrop(piece.clip);
    TriangleFill fill(ours.renderer.get());
    // A count of zero doesn't prove that the fill ran: a piece wholly outside its clip leaves the
    // backdrop untouched either way. That is why the answer is passed out as well.
    drew = fill.Draw(piece.triangles);
    const std::vector<Uint32> a = theirs.Pixels(), b = ours.Pixels();
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    return differing;
}

// Each piece is filled as the renderer fills its triangles one by one: shared edges blended
// twice, overlaps in order, shading, truncated corners past the top-left edges, clips.
TEST(TriangleFillTest, FillsWhatTheRendererFillsTriangleByTriangle) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const SDL_Color glass{60, 140, 250, 120}, red{230, 40, 20, 200}, solid{250, 200, 30, 255};
    // Four triangles over common ground. The third has a different colour at each corner, and the
    // fourth covers the same points in one colour, so flat and shaded fills must keep their order
    // within one call.
    Triangles overlapping{V(10.2f, 10.7f, glass), V(90.4f, 20.1f, glass), V(30.9f, 80.3f, glass),
                          V(20.5f, 5.5f, red),    V(70.5f, 70.2f, red),   V(5.1f, 60.8f, red),
                          V(15.3f, 15.3f, solid), V(60.6f, 40.4f, glass), V(25.2f, 70.9f, red),
                          V(15.3f, 15.3f, glass), V(60.6f, 40.4f, glass), V(25.2f, 70.9f, glass)};
    // The same triangle twice, its last two corners swapped the second time. Both must be filled,
    // so the area is blended twice.
    Triangles windings{V(100.5f, 10.5f, red), V(150.2f, 30.7f, red), V(110.1f, 60.3f, red),
                       V(100.5f, 10.5f, red), V(110.1f, 60.3f, red), V(150.2f, 30.7f, red)};
    Triangles shaded{V(20.3f, 20.8f, SDL_Color{255, 0, 0, 40}), V(140.6f, 35.2f, SDL_Color{0, 255, 0, 230}),
                     V(60.1f, 110.9f, SDL_Color{0, 0, 255, 130})};
    // The first triangle's corners lie on one line, so it has no area; the second is less than two
    // pixels across.
    Triangles flatAndTiny{V(10, 10, red),          V(50, 50, red),          V(90, 90, red),
                          V(120.5f, 90.5f, glass), V(121.9f, 90.1f, glass), V(120.2f, 91.8f, glass)};
    // Flat pairs a rounded shape's repeated corners make: not a rectangle, nothing filled.
    Triangles flatPairs = Fan(70.3f, 60.6f, 20, 12, glass);
    const SDL_FPoint p{109.367f, 43.658f}, q{70, 44};
    // Read in threes, this is p, q, p and q, q, p: two triangles without area, added after a fan
    // that does fill pixels.
    for (SDL_FPoint at : {p, q, p, q, q, p}) flatPairs.push_back(V(at.x, at.y, glass));
    const Piece pieces[] = {
        {"SeeThroughFan", Fan(70.3f, 60.6f, 45, 24, glass), std::nullopt},
        {"OpaqueFan", Fan(70.3f, 60.6f, 45, 24, solid), std::nullopt},
        {"SmallFan", Fan(20.7f, 100.2f, 4.3f, 9, red), std::nullopt},
        {"ShadedRing", Ring(80.4f, 60.2f, 30, 20, SDL_Color{255, 255, 255, 0}, glass), std::nullopt},
        {"OverlapsBlendInOrder", overlapping, std::nullopt},
        {"BothWindings", windings, std::nullopt},
        {"Shaded", shaded, std::nullopt},
        {"FlatAndTiny", flatAndTiny, std::nullopt},
        {"FlatPairsOverTwoPoints", flatPairs, std::nullopt},
        {"PastTheTopLeft", Fan(-3.6f, -2.4f, 30, 16, glass), std::nullopt},
        {"PastTheBottomRight", Fan(150.6f, 115.4f, 30, 16, red), std::nullopt},
        {"UnderAClip", Fan(70.3f, 60.6f, 45, 24, glass), SDL_Rect{40, 30, 50, 41}},
        {"OutsideTheClip", Fan(20.3f, 20.6f, 10, 12, glass), SDL_Rect{100, 80, 20, 20}},
    };
    for (const bool intoTexture : {false, true})
        for (const Piece& piece : pieces) {
            SCOPED_TRACE(testing::Message()
                         << piece.name << (intoTexture ? " into a texture" : " into a surface"));
            bool drew = false;
            EXPECT_EQ(DifferingPixels(piece, intoTexture, drew), 0);
            EXPECT_TRUE(drew);
        }
}

TEST(TriangleFillTest, RandomPiecesFillWhatTheRendererFills) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The fixed seed repeats the same sequence, so the piece number in a failure message is enough
    // to find that piece again.
    std::mt19937 random(5);
    auto between = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto channel = [&random](int low) {
        // Drawn as an int and narrowed afterwards, since the standard distribution isn't defined
        // for byte types.
        return static_cast<Uint8>(std::uniform_int_distribution<int>(low, 255)(random));
    };
    int failing = 0;
    // The remainders mix the cases. Piece 15, for example, has 1 + 15 % 9 = 7 triangles, is
    // shaded, has a clip and goes into a texture.
    for (int i = 0; i < 300; ++i) {
        Piece piece{"", {}, std::nullopt};
        const int count = 1 + i % 9;
        // Every fourth flat colour is opaque and the others have an alpha of at least 1, while the
        // shaded corners below may be fully see-through.
        const SDL_Color flat{channel(0), channel(0), channel(0), i % 4 == 0 ? Uint8{255} : channel(1)};
        // Corners lie up to 90 pixels from a point that may itself be outside, so pieces can cross
        // any edge of the output.
        const float x = between(-30, kWidth), y = between(-30, kHeight), reach = between(2, 90);
        for (int k = 0; k < 3 * count; ++k) {
            const SDL_Color c = i % 3 == 0 ? SDL_Color{channel(0), channel(0), channel(0), channel(0)} : flat;
            piece.triangles.push_back(V(x + between(-reach, reach), y + between(-reach, reach), c));
        }
        if (i % 5 == 0) {
            // The clip begins inside the output and is at least one pixel wide and high, but it
            // may reach past the right or bottom edge.
            const int cx = static_cast<int>(between(0, kWidth - 10)),
                      cy = static_cast<int>(between(0, kHeight - 10));
            piece.clip = SDL_Rect{cx, cy, static_cast<int>(between(1, 80)), static_cast<int>(between(1, 80))};
        }
        bool drew = false;
        const int differing = DifferingPixels(piece, i % 2 == 1, drew);
        // A piece counts once even if it both differs and was refused.
        failing += differing != 0 || !drew;
        EXPECT_EQ(differing, 0) << "piece " << i;
        EXPECT_TRUE(drew) << "piece " << i;
    }
    EXPECT_EQ(failing, 0);
}

// What the renderer fills another way is left to it: two triangles making one rectangle of one
// colour, and any blend mode but blending.
TEST(TriangleFillTest, LeavesRectanglesAndOtherBlendsToTheRenderer) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Output out(false);
    ASSERT_TRUE(out.renderer) << SDL_GetError();
    // Needed for more than the stripes: it switches blending on, without which the first refusal
    // below could come from the blend mode and not from the shape.
    out.Backdrop(std::nullopt);
    TriangleFill fill(out.renderer.get());
    const SDL_Color c{10, 200, 90, 130};
    const Triangles rectangle{V(10.5f, 10.5f, c), V(40.5f, 10.5f, c), V(10.5f, 30.5f, c),
                              V(10.5f, 30.5f, c), V(40.5f, 10.5f, c), V(40.5f, 30.5f, c)};
    EXPECT_FALSE(fill.Draw(rectangle));
    Triangles shadedRectangle = rectangle;
    // The last vertex belongs to the second triangle only. Raising its alpha from 130 to 255
    // shades that triangle, so the shape is no longer of one colour and the fill must take it.
    shadedRectangle[5].color.a = 255;
    EXPECT_TRUE(fill.Draw(shadedRectangle));
    // A fan is a shape the fill takes under blending, so this refusal comes from the mode alone.
    SDL_SetRenderDrawBlendMode(out.renderer.get(), SDL_BLENDMODE_NONE);
    EXPECT_FALSE(fill.Draw(Fan(50, 50, 20, 8, c)));
}

}  // namespace
}  // namespace frontend
