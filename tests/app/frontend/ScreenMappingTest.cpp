#include "app/frontend/ScreenMapping.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(ScreenMapping, WindowPixelsToLogicalPixels) {
    struct Case {
        int windowW, windowH;
        float wx, wy;
        float lx, ly;
    };
    const Case cases[] = {
        // Half-size portrait window: twice the pixels, y flipped.
        {540, 960, 0, 0, 0, 1920},
        {540, 960, 540, 960, 1080, 0},
        {540, 960, 270, 480, 540, 960},
        {540, 960, 135, 720, 270, 480},
        // Same size: only the flip.
        {1080, 1920, 100, 100, 100, 1820},
        // Too wide: bars left and right (scale 0.5, the screen starts at x = 230).
        {1000, 960, 230, 0, 0, 1920},
        {1000, 960, 500, 480, 540, 960},
        {1000, 960, 100, 480, -260, 960},
        // Too tall: bars above and below (scale 0.5, the screen starts at y = 40).
        {540, 1040, 0, 40, 0, 1920},
        {540, 1040, 540, 1000, 1080, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " at " << c.wx << "," << c.wy);
        ScreenMapping m(1080, 1920, c.windowW, c.windowH);
        engine::Vector2 logical = m.ToLogical({c.wx, c.wy});
        EXPECT_NEAR(logical.x, c.lx, 1e-3);
        EXPECT_NEAR(logical.y, c.ly, 1e-3);
        engine::Vector2 back = m.ToOutput(logical);
        EXPECT_NEAR(back.x, c.wx, 1e-3);
        EXPECT_NEAR(back.y, c.wy, 1e-3);
    }
}

TEST(ScreenMapping, LogicalRectBecomesTopLeftOutputRect) {
    ScreenMapping m(1080, 1920, 540, 960);
    engine::Rect r = m.ToOutput(engine::Rect{100, 1720, 200, 100});
    EXPECT_EQ(r, (engine::Rect{50, 50, 100, 50}));
}

}  // namespace
}  // namespace frontend
