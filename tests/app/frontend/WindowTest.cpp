/*
 * Runs the window loop without a real display and checks what it promises its callbacks. Each test
 * hands over a step function that advances the world and at some point ends the run, and often a
 * function that draws the frame and one told of each frame shown. The callbacks count or record
 * into local variables, which are checked once the loop has returned. The parameterised tests play
 * six frames and check that only those that look different, or follow an uncovering, are shown.
 */
#include "app/frontend/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/frontend/SceneDrawer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace frontend {
namespace {

// The window loop with SDL's dummy video driver; a frame rate beyond reach keeps the pacing
// from waiting.
class WindowTest : public testing::Test {
  protected:
    // The last argument 1 replaces a driver set in the environment, so no real window opens. The
    // frame rate is a static shared by the whole program and is therefore set before each test.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Application::targetFrameRate = 1000000;
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
    test::TestWorld world;
};

TEST_F(WindowTest, PlaysAndDrawsFramesUntilTheGameQuits) {
    // A size other than the one expected after the run, so the checks at the end can't pass on a
    // value that was already there.
    engine::Screen::SetResolution(720, 1280);
    WindowOptions options;
    int steps = 0, draws = 0;
    options.step = [&](double seconds) {
        EXPECT_GE(seconds, 0);
        world.runtime().Step(seconds);
        // Quitting in the third step doesn't cut that frame short: it is still drawn, which is why
        // draws must reach 3 as well.
        if (++steps == 3) engine::Application::Quit();
    };
    options.drawFrame = [&](DrawList& list) {
        ++draws;
        // The list is the same each time, yet it is built for every frame; leaving out unchanged
        // frames concerns showing them, not drawing the list.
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
        // The event is queued during the first step and must be handled before a second one
        // starts. Nothing here calls Quit, so the request seen at the end comes from the loop
        // passing the event on.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    std::string error;
    ASSERT_TRUE(RunWindow(world.runtime(), options, error)) << error;
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(world.runtime().quitRequested());
}

// A board of one racer under the main camera, drawn as the game draws its scene. Each case
// says at which of six frames the racer moves (or the window is uncovered) and how many
// frames the window must show: the first, then only those that look different.
struct ShownFramesCase {
    const char* name;
    std::vector<int> racerMovesAt;
    std::vector<int> exposedAt;
    int shown;
};

// A HUD over the board: a coin count and a badge. Each case changes one thing at the fourth
// frame that a kept list or layout could miss; the window must show that frame.
struct HudChangeCase {
    const char* name;
    // May be empty, when the case needs no preparation.
    std::function<void(engine::Text&, engine::Image&)> before;
    std::function<void(engine::Text&, engine::Image&)> atFourth;
};

class WindowShownFramesTest : public WindowTest, public testing::WithParamInterface<ShownFramesCase> {};

TEST_P(WindowShownFramesTest, ShowsAFrameOnlyWhenTheDrawingChanged) {
    const ShownFramesCase& c = GetParam();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetLocalPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>();
    engine::GameObject* racer = engine::GameObject::Create("Racer");
    racer->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::SpriteRef{"Racer", {100, 50}, engine::Color{1, 0.5f, 0, 1}, "R"};
    WindowOptions options;
    int frame = 0, shown = 0;
    options.step = [&](double seconds) {
        // Counted before anything else, so the frame numbers in the cases start at 1.
        ++frame;
        // The position depends on the frame number, 0.2 at frame 2 and 0.3 at frame 3, so each
        // move gives a new picture. It is set before the world steps, in time for the same frame's
        // drawing.
        if (std::count(c.racerMovesAt.begin(), c.racerMovesAt.end(), frame))
            racer->transform().SetLocalPosition({0.1f * static_cast<float>(frame), 0, 0});
        // Uncovering changes nothing in the drawing, but the window's contents may be lost, so the
        // unchanged frame has to be shown once more.
        if (std::count(c.exposedAt.begin(), c.exposedAt.end(), frame)) {
            SDL_Event exposed{};
            exposed.type = SDL_WINDOWEVENT;
            exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
            SDL_PushEvent(&exposed);
        }
        world.runtime().Step(seconds);
        if (frame == 6) engine::Application::Quit();
    };
    options.drawFrame = SceneDrawer::Draw;
    options.presented = [&] { ++shown; };
    std::string error;
    ASSERT_TRUE(RunWindow(world.runtime(), options, error)) << error;
    EXPECT_EQ(frame, 6);
    EXPECT_EQ(shown, c.shown);
}

// The first frame always counts: a racer moving only at frame 4 gives frames 1 and 4, so 2, and
// moving at frames 2 to 6 gives all 6.
INSTANTIATE_TEST_SUITE_P(Boards, WindowShownFramesTest,
                         testing::Values(ShownFramesCase{"StillBoard", {}, {}, 1},
                                         ShownFramesCase{"RacerMovingEveryFrame", {2, 3, 4, 5, 6}, {}, 6},
                                         ShownFramesCase{"RacerMovingOnce", {4}, {}, 2},
                                         ShownFramesCase{"StillBoardUncovered", {}, {3}, 2}),
                         [](const testing::TestParamInfo<ShownFramesCase>& info) { return info.param.name; });

class WindowHudChangeTest : public WindowTest, public testing::WithParamInterface<HudChangeCase> {};

TEST_P(WindowHudChangeTest, ShowsTheFrameWhereTheHudChanged) {
    const HudChangeCase& c = GetParam();
    auto* canvas = engine::RectTransform::Create("Hud");
    canvas->gameObject().AddComponent<engine::Canvas>();
    canvas->gameObject().AddComponent<engine::CanvasScaler>();
    // Anchors and pivot are set to zero for each child, so the rectangle's numbers can be passed
    // on unchanged as position and size.
    auto place = [&](const char* name, engine::Rect r) {
        auto* rt = engine::RectTransform::Create(name, &canvas->gameObject());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        return &rt->gameObject();
    };
    auto* coins = place("Coins", {100, 1600, 600, 120})->AddComponent<engine::Text>();
    coins->text = "Coins 120";
    coins->fontSize = 60;
    auto* badge = place("Badge", {100, 1000, 300, 300})->AddComponent<engine::Image>();
    badge->sprite = engine::Sprite{"Gold", {300, 300}, engine::Color{1, 0.8f, 0, 1}, "G"};
    // Done before the loop starts, so the first frame already shows the prepared state and the
    // change at the fourth is the only one. Calling an empty std::function would throw, hence the
    // test.
    if (c.before) c.before(*coins, *badge);
    WindowOptions options;
    int frame = 0;
    std::vector<int> shownAt;
    options.step = [&](double seconds) {
        ++frame;
        if (frame == 4) c.atFourth(*coins, *badge);
        world.runtime().Step(seconds);
        if (frame == 6) engine::Application::Quit();
    };
    options.drawFrame = SceneDrawer::Draw;
    // Keeps the frame numbers and not just a count, so a change shown one frame late, at 5, fails
    // too.
    options.presented = [&] { shownAt.push_back(frame); };
    std::string error;
    ASSERT_TRUE(RunWindow(world.runtime(), options, error)) << error;
    EXPECT_EQ(shownAt, (std::vector<int>{1, 4}));
}

// The new words have as many characters as the old, and the fades alter only alpha, so comparing
// lengths or positions alone would not notice them.
INSTANTIATE_TEST_SUITE_P(
    Hud, WindowHudChangeTest,
    testing::Values(
        HudChangeCase{
            "WordsChangedNotTheirSize", {}, [](engine::Text& t, engine::Image&) { t.text = "Coins 450"; }},
        HudChangeCase{"TextFaded", {}, [](engine::Text& t, engine::Image&) { t.color.a = 0.5f; }},
        HudChangeCase{"BadgeFaded", {}, [](engine::Text&, engine::Image& i) { i.color.a = 0.6f; }},
        HudChangeCase{
            "PictureSwappedInPlace",
            {},
            [](engine::Text&, engine::Image& i) {
                // The size stays 300 by 300; only the name, colour and label differ.
                i.sprite = engine::Sprite{"Silver", {300, 300}, engine::Color{0.7f, 0.7f, 0.75f, 1}, "S"};
            }},
        HudChangeCase{"BadgeEnabledAgain", [](engine::Text&, engine::Image& i) { i.SetEnabled(false); },
                      [](engine::Text&, engine::Image& i) { i.SetEnabled(true); }},
        HudChangeCase{"TextShownAgain",
                      [](engine::Text& t, engine::Image&) { t.gameObject().SetActive(false); },
                      [](engine::Text& t, engine::Image&) { t.gameObject().SetActive(true); }}),
    [](const testing::TestParamInfo<HudChangeCase>& info) { return info.param.name; });

TEST_F(WindowTest, WithoutADisplayTheWindowRefusesToRunUnseen) {
    // Undoes the dummy driver chosen in the set-up, so that SDL has to look for a real display.
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is present";
    WindowOptions options;
    options.step = [&](double) { ADD_FAILURE() << "no frame may run without a display"; };
    std::string error;
    EXPECT_FALSE(RunWindow(world.runtime(), options, error));
    // Failing isn't enough: the message must also tell the user that the display is the cause.
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace frontend
