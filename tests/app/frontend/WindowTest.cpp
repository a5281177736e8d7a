#include "app/frontend/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "support/TestWorld.h"

namespace frontend {
namespace {

// The window loop with SDL's dummy video driver; a frame rate beyond reach keeps the pacing
// from waiting.
class WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Application::targetFrameRate = 1000000;
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
    test::TestWorld world;
};

TEST_F(WindowTest, PlaysAndDrawsFramesUntilTheGameQuits) {
    engine::Screen::SetResolution(720, 1280);
    WindowOptions options;
    int steps = 0, draws = 0;
    options.step = [&](double seconds) {
        EXPECT_GE(seconds, 0);
        world.runtime().Step(seconds);
        if (++steps == 3) engine::Application::Quit();
    };
    options.drawFrame = [&](DrawList& list) {
        ++draws;
        list.AddRect({engine::Rect{10, 10, 100, 100}, engine::Color{1, 0, 0, 1}, 8, 0, {}, 0, {}, "7"});
    };
    std::string error;
    ASSERT_TRUE(RunWindow(world.runtime(), options, error)) << error;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(draws, 3);
    EXPECT_TRUE(world.runtime().quitRequested());
    EXPECT_EQ(engine::Screen::width, 1080);
    EXPECT_EQ(engine::Screen::height, 1920);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoopThroughTheQuitPath) {
    WindowOptions options;
    int steps = 0;
    options.step = [&](double seconds) {
        world.runtime().Step(seconds);
        ++steps;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    std::string error;
    ASSERT_TRUE(RunWindow(world.runtime(), options, error)) << error;
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(world.runtime().quitRequested());
}

TEST_F(WindowTest, WithoutADisplayTheWindowRefusesToRunUnseen) {
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is present";
    WindowOptions options;
    options.step = [&](double) { ADD_FAILURE() << "no frame may run without a display"; };
    std::string error;
    EXPECT_FALSE(RunWindow(world.runtime(), options, error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace frontend
