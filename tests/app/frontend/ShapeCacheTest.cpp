#include "app/frontend/ShapeCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>

#include "app/frontend/SdlRenderer.h"
#include "app/frontend/SdlSession.h"
#include "support/SoftwareOutput.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Rect;

constexpr int kWidth = 240, kHeight = 200;

struct Output : test::SoftwareOutput {
    Output() : test::SoftwareOutput(kWidth, kHeight) {}
};

struct Frame {
    const char* name;
    RectShape shape;
    std::optional<Rect> clip;
};

RectShape Outlined(Rect rect, Color color, float radius, float turn, Color outline, float width) {
    RectShape shape{rect, color, radius, turn, outline, width};
    return shape;
}

RectShape Filled(Rect rect, Color color, float radius, FillMethod method, float amount) {
    RectShape shape{rect, color, radius};
    shape.fill.method = method;
    shape.fill.amount = amount;
    return shape;
}

RectShape Hole(Rect rect, Color color) {
    RectShape shape{rect, color};
    shape.roundHole = true;
    return shape;
}

DrawList Draw(const Frame& frame) {
    DrawList list;
    list.background = Color{0.2f, 0.3f, 0.25f, 1};
    list.AddRect({Rect{0, 60, kWidth, 40}, Color{0.9f, 0.8f, 0.1f, 1}}, "Stripe");
    if (frame.clip) list.PushClip(*frame.clip);
    list.AddRect(frame.shape, "Shape");
    if (frame.clip) list.PopClip();
    return list;
}

// Frames drawn one after another by one renderer, which keeps its shapes as textures, must
// each show what a renderer drawing every triangle shows: no texture or remembered pieces of
// another size, colour, place, turn, fill or outline may be handed back, and a kept texture must
// blend as the triangles do.
TEST(ShapeCacheTest, KeptShapesDrawWhatTheirTrianglesDraw) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession session(0);
    ASSERT_TRUE(session.ok()) << session.error();
    Output kept;
    ASSERT_TRUE(kept.renderer) << SDL_GetError();
    ASSERT_NE(kept.painter.shapes(), nullptr);
    const Color orange{1, 0.5f, 0, 1}, glass{0.3f, 0.6f, 1, 0.55f}, white = Color::White();
    const Frame frames[] = {
        {"Panel", RectShape{Rect{10.3f, 20.7f, 150, 90}, orange, 18}},
        {"PanelGrown", RectShape{Rect{10.3f, 20.7f, 170, 95}, orange, 18}},
        {"PanelRecoloured", RectShape{Rect{10.3f, 20.7f, 170, 95}, glass, 18}},
        {"PanelMovedWithinAPixel", RectShape{Rect{10.8f, 20.2f, 170, 95}, glass, 18}},
        {"PanelMovedByWholePixels", RectShape{Rect{30.8f, 45.2f, 170, 95}, glass, 18}},
        {"Badge", Outlined(Rect{120.4f, 30.6f, 40, 40}, Color{0.2f, 0.5f, 0.9f, 1}, 20, 0, white, 3.2f)},
        {"BadgeFading", Outlined(Rect{120.4f, 30.6f, 40, 40}, Color{0.2f, 0.5f, 0.9f, 0.4f}, 20, 0,
                                 white.WithAlpha(0.4f), 3.2f)},
        {"BadgeOutlineWider", Outlined(Rect{120.4f, 30.6f, 40, 40}, Color{0.2f, 0.5f, 0.9f, 0.4f}, 20, 0,
                                       white.WithAlpha(0.4f), 4.5f)},
        {"BadgeOutlineRecoloured", Outlined(Rect{120.4f, 30.6f, 40, 40}, Color{0.2f, 0.5f, 0.9f, 0.4f}, 20, 0,
                                            orange.WithAlpha(0.4f), 4.5f)},
        {"RacerTurned", Outlined(Rect{60.2f, 80.9f, 90, 40}, orange, 9, 33, white, 2)},
        {"RacerTurnedFurther", Outlined(Rect{60.2f, 80.9f, 90, 40}, orange, 9, 61, white, 2)},
        {"PieFilled", Filled(Rect{40.5f, 40.5f, 80, 80}, glass, 40, FillMethod::Radial360, 0.62f)},
        {"BarFilled", Filled(Rect{20.1f, 150.3f, 180, 24}, orange, 12, FillMethod::Horizontal, 0.37f)},
        {"BarFilledFurther", Filled(Rect{20.1f, 150.3f, 180, 24}, orange, 12, FillMethod::Horizontal, 0.52f)},
        {"RoundHole", Hole(Rect{90.6f, 60.2f, 70, 70}, Color{0, 0, 0, 0.6f})},
        {"Tiny", RectShape{Rect{200.3f, 10.7f, 3, 3}, white, 1.5f}},
        {"CutByAClip", RectShape{Rect{10.3f, 20.7f, 170, 95}, orange, 18}, Rect{50, 40, 60, 200}},
        {"PastTheLeftEdge", RectShape{Rect{-30.3f, 20.7f, 120, 60}, orange, 18}},
        {"PastTheRightEdge", RectShape{Rect{180.3f, 120.7f, 120, 60}, orange, 18}},
    };
    const ScreenMapping mapping(kWidth, kHeight, kWidth, kHeight);
    for (const Frame& frame : frames) {
        const DrawList list = Draw(frame);
        Output direct;
        direct.painter.UseShapeCopies(false);
        direct.painter.Draw(list, mapping);
        SDL_RenderPresent(direct.renderer.get());
        // A shape is kept from its second drawing and drawn from the texture from then on.
        for (int time = 1; time <= 3; ++time) {
            SCOPED_TRACE(testing::Message() << frame.name << ", drawn " << time << " times");
            kept.painter.Draw(list, mapping);
            SDL_RenderPresent(kept.renderer.get());
            EXPECT_EQ(test::LargestDifference(kept.surface.get(), direct.surface.get()), 0);
        }
    }
    // The opaque pieces were kept (the see-through ones are drawn directly).
    EXPECT_GT(kept.painter.shapes()->size(), 15u);
}

// Many shapes of random size, place within a pixel, corner, turn, outline and colour, opaque
// and see-through, each drawn from its kept texture must draw what its triangles draw.
TEST(ShapeCacheTest, RandomShapesDrawWhatTheirTrianglesDraw) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession session(0);
    ASSERT_TRUE(session.ok()) << session.error();
    Output kept;
    ASSERT_TRUE(kept.renderer) << SDL_GetError();
    std::mt19937 random(11);
    auto between = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const ScreenMapping mapping(kWidth, kHeight, kWidth, kHeight);
    int differing = 0;
    for (int i = 0; i < 300; ++i) {
        const float w = between(4, 150), h = between(4, 120);
        const float alpha = i % 3 == 0 ? between(0.2f, 0.95f) : 1;
        // Every fifth shape reaches past the output's left and top edges.
        const bool pastTheEdges = i % 5 == 1;
        const float x = pastTheEdges ? between(-40, 1) : between(0, 80);
        const float y = pastTheEdges ? between(kHeight - h - 1, kHeight - h + 30) : between(0, 70);
        RectShape shape{Rect{x, y, w, h}, Color{between(0, 1), between(0, 1), between(0, 1), alpha},
                        between(0, std::min(w, h) / 2), i % 4 == 0 ? between(-180, 180) : 0};
        if (i % 2 == 0) {
            shape.outline = Color{between(0, 1), between(0, 1), between(0, 1), i % 6 == 0 ? alpha : 1};
            shape.outlineWidth = between(0.5f, 5);
        }
        if (i % 7 == 0) shape.roundHole = true;
        const DrawList list = Draw(Frame{"", shape, std::nullopt});
        Output direct;
        direct.painter.UseShapeCopies(false);
        direct.painter.Draw(list, mapping);
        SDL_RenderPresent(direct.renderer.get());
        for (int time = 0; time < 2; ++time) kept.painter.Draw(list, mapping);
        SDL_RenderPresent(kept.renderer.get());
        const int difference = test::LargestDifference(kept.surface.get(), direct.surface.get());
        if (difference != 0) ++differing;
        EXPECT_EQ(difference, 0) << "shape " << i << " alpha " << alpha << " turn " << shape.rotationDegrees
                                 << " hole " << shape.roundHole << " outline " << shape.outline.has_value();
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(kept.painter.shapes()->size(), 200u);
}

// The cache keeps to its bounds of layers and of pixels, and leaves a layer too large for it
// to the caller.
TEST(ShapeCacheTest, KeepsToItsCountAndPixels) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Output out;
    ASSERT_TRUE(out.renderer) << SDL_GetError();
    // Layers that differ by a whole-pixel move are one layer: these differ in colour.
    auto square = [](int red, float side) {
        const float x = 10;
        const SDL_Color c{static_cast<Uint8>(red), 0, 0, 255};
        return std::vector<SDL_Vertex>{
            {{x, 10}, c, {}},        {{x + side, 10}, c, {}},        {{x, 10 + side}, c, {}},
            {{x + side, 10}, c, {}}, {{x + side, 10 + side}, c, {}}, {{x, 10 + side}, c, {}}};
    };
    ShapeCache fewLayers(out.renderer.get(), 3, 1u << 20);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5; ++i) fewLayers.Draw(square(100 + i, 10));
    EXPECT_EQ(fewLayers.size(), 3u);

    // A 40-pixel square keeps 43 x 43 pixels with its margins: five fit in 100 x 100.
    ShapeCache fewPixels(out.renderer.get(), 100, 100 * 100);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 8; ++i) fewPixels.Draw(square(100 + i, 40));
    EXPECT_EQ(fewPixels.size(), 5u);
    EXPECT_EQ(fewPixels.pixels(), 5u * 43 * 43);
    for (int round = 0; round < 2; ++round) EXPECT_FALSE(fewPixels.Draw(square(100, 60)));
}

}  // namespace
}  // namespace frontend
