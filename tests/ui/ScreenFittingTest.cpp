/*
 * Checks how the game adapts to a screen: ratio reduction, camera size, HUD anchors, safe area,
 * device classes, edge bars and fading background icons. The screen size is static state in
 * engine::Screen, so it is set before the code that reads it runs. FitWorld works in two stages:
 * its constructor sets the size and builds camera and canvas, and Fit creates and enables the
 * fitter. Anything the fitter should find, such as a safe area or the rescue game, has to be
 * placed between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "minigames/rescue/MiniGameManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"
#include "ui/AspectRatio.h"
#include "ui/BackgroundFadeManager.h"
#include "ui/BackgroundRandomOffBike.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/DeviceSettingsManager.h"
#include "ui/OptimizationResolution.h"
#include "ui/SafeAreaControl.h"
#include "ui/SizeManager.h"

namespace {

// A main camera, a HUD canvas with a scaler, and the fitter created on a screen of that size.
struct FitWorld {
    test::TestWorld world;
    engine::Camera* camera = nullptr;
    engine::CanvasScaler* scaler = nullptr;

    // The camera is tagged because the fitter is handed the canvas but no camera. The camera's
    // size is left at its default, which the tests without a fit rely on.
    explicit FitWorld(int width, int height) {
        engine::Screen::SetResolution(width, height);
        engine::GameObject* object = world.Object("Main Camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<engine::Camera>();
        scaler = world.Object("Canvas")->AddComponent<engine::CanvasScaler>();
    }

    // The fitter is kept inactive until its canvas is set, because fitting happens on activation.
    // Activating it first would run the fit without a canvas.
    OptimizationResolution* Fit() {
        engine::GameObject* object = world.Object("OptimizationResolution");
        object->SetActive(false);
        auto* fit = object->AddComponent<OptimizationResolution>();
        fit->layoutCanvas = &scaler->gameObject();
        object->SetActive(true);
        return fit;
    }
};

TEST(AspectRatio, ReducesTheScreenToItsSmallestWholeRatio) {
    struct Case {
        int width, height;
        float a, b;
    };
    // Both sides are divided by their greatest common divisor: 720 x 1560 by 120 gives 6 : 13, and
    // 1440 x 3200 by 160 gives 9 : 20. The 1080 x 2160 screen becomes 1 : 2 and not 9 : 18, which
    // matters to anyone looking ratios up in a table.
    for (const Case& c : {Case{1080, 1920, 9, 16}, Case{1536, 2048, 3, 4}, Case{1080, 2160, 1, 2},
                          Case{1080, 2400, 9, 20}, Case{720, 1560, 6, 13}, Case{1440, 3200, 9, 20}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const engine::Vector2 ratio = AspectRatio::GetAspectRatio(c.width, c.height, false);
        EXPECT_FLOAT_EQ(ratio.x, c.a);
        EXPECT_FLOAT_EQ(ratio.y, c.b);
    }
}

// These ran for ever: a ratio of infinity or NaN is never whole to two decimals.
TEST(AspectRatio, EndsOnScreensWithoutASize) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1080, 0}, std::pair{0, 1920}, std::pair{-5, 100}}) {
        const engine::Vector2 ratio = AspectRatio::GetAspectRatio(w, h, false);
        EXPECT_EQ(ratio.x, 0);
        EXPECT_EQ(ratio.y, 0);
    }
    // Every real screen stops long before the cap.
    const engine::Vector2 odd = AspectRatio::GetAspectRatio(1079, 1931, false);
    // 1079 and 1931 share no divisor, so an exact ratio would need a height of 1931. Accepting a
    // width that is whole to two decimals ends the search by 200; 0.0051 is that rounding of half
    // a hundredth plus a little float slack.
    EXPECT_LE(odd.y, 200);
    EXPECT_NEAR(odd.x, std::round(odd.x), 0.0051);
}

TEST(OptimizationResolution, SizesTheCameraFromTheRatioTable) {
    struct Case {
        int width, height;
        float size;
        bool goLower;
    };
    // The sizes don't simply grow with height over width: 720 x 1560 (2.17) gets 6.935 while the
    // taller 1080 x 2400 (2.22) gets 6.4. The two 3 : 4 screens share one row despite their
    // different pixel counts.
    for (const Case& c :
         {Case{1080, 1920, 5.3f, false}, Case{1536, 2048, 5.6f, true}, Case{1080, 2160, 5.85f, false},
          Case{1080, 2400, 6.4f, false}, Case{720, 1560, 6.935f, false}, Case{1200, 1600, 5.6f, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        FitWorld fit(c.width, c.height);
        auto* page = fit.world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
        auto* gui = fit.world.Object("Page")->AddComponent<CongratulatonGuiManager>();
        // The page, its GUI and the close control must be linked before Fit, which moves the
        // control from -620 to -300 on the 3 : 4 screens and leaves it alone on the others.
        page->congratulatonGuiManager = gui;
        gui->tapToClose = fit.world.Object("TapToClose", &gui->gameObject());
        auto& tap = engine::RectTransform::Require(*gui->tapToClose);
        tap.SetAnchoredPosition({0, -620});
        OptimizationResolution* resolution = fit.Fit();
        EXPECT_NEAR(fit.camera->orthographicSize, c.size, 1e-5);
        EXPECT_EQ(tap.anchoredPosition().y, c.goLower ? -300 : -620);
        EXPECT_EQ(fit.scaler->matchWidthOrHeight(), 0) << "the tablet rule is for ratios not in the table";
        // The size 6.935 serves as the mark of the 6 : 13 row, whose leaderboard anchor is 0
        // instead of 14. Comparing floats with == works because both sides come from the same
        // literal.
        EXPECT_EQ(resolution->leaderboardMinAnchor, c.size == 6.935f ? 0 : 14);
    }
}

// The slider stands at the camera's screen point of its board anchor raised 15 % towards the
// currency anchor, as recorded before any move; the currency anchor goes to 0.9 of the camera.
TEST(OptimizationResolution, PlacesTheHudAnchorsFromTheFittedCamera) {
    FitWorld fit(1536, 2048);
    engine::GameObject* sliderPos = fit.world.Object("SliderPos");
    sliderPos->transform().SetPosition({0, 3, 0});
    engine::GameObject* currencyPos = fit.world.Object("CurrencyPos");
    currencyPos->transform().SetPosition({0, 5, 0});
    engine::GameObject* slider = fit.world.Object("Slider");
    engine::GameObject* object = fit.world.Object("OptimizationResolution");
    // Fit is not used here because the three anchors must also be set before activation.
    object->SetActive(false);
    auto* resolution = object->AddComponent<OptimizationResolution>();
    resolution->SliderPos = sliderPos;
    resolution->currencyPos = currencyPos;
    resolution->Slider = slider;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(fit.camera->orthographicSize, 5.6f);
    EXPECT_FLOAT_EQ(currencyPos->transform().position().y, 5.6f * 0.9f);
    // 3 + 0.15 * (5 - 3) = 3.3. Using the currency anchor after its move to 5.04 would give 3.306,
    // about one pixel higher on this screen, which the tolerance of 0.001 would catch.
    const engine::Vector3 expected = fit.camera->WorldToScreenPoint({0, 3.3f, 0});
    EXPECT_NEAR(slider->transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(slider->transform().position().y, expected.y, 1e-3);
    // The two arguments add up to a rise of 25 pixels over the fitted position.
    resolution->SetSliderCoinPlacemanet(20, 5);
    EXPECT_NEAR(slider->transform().position().y, expected.y + 25, 1e-3);
}

TEST(OptimizationResolution, TabletsMissingFromTheTableMatchHeight) {
    FitWorld fit(1600, 2000);  // 4 : 5, r = 1.25
    fit.Fit();
    // Without a row for 4 : 5 the camera gets 5.5, and the scaler switches to matching height,
    // unlike the 3 : 4 tablets, which keep 0.
    EXPECT_FLOAT_EQ(fit.camera->orthographicSize, 5.5f);
    EXPECT_EQ(fit.scaler->matchWidthOrHeight(), 1);
}

TEST(OptimizationResolution, AFittedSafeAreaGrowsTheCamera) {
    FitWorld fit(1080, 1920);
    // The safe area must be set before SafeAreaControl is added, since the anchors are read right
    // after that with no frame between. They are fractions of the screen height: 60 / 1920 below
    // and (60 + 1800) / 1920 above.
    engine::Screen::safeArea = {0, 60, 1080, 1800};
    engine::GameObject* panel = fit.world.Object("SafePanel");
    panel->AddComponent<SafeAreaControl>();
    const auto& rect = engine::RectTransform::Require(*panel);
    EXPECT_FLOAT_EQ(rect.anchorMin().y, 60.f / 1920);
    EXPECT_FLOAT_EQ(rect.anchorMax().y, 1860.f / 1920);
    EXPECT_TRUE(SafeAreaControl::safeAreaActive);
    fit.Fit();
    // The same screen without a safe area gets 5.3, so the active flag adds 0.5. The panel has to
    // raise the flag before Fit reads it.
    EXPECT_FLOAT_EQ(fit.camera->orthographicSize, 5.8f);
}

TEST(OptimizationResolution, LeavesTheCameraAloneInTheRescueGameAndOnNoScreen) {
    {
        FitWorld fit(1080, 1920);
        fit.world.Object("MiniGame")->AddComponent<MiniGameManager>();
        test::RescueController(*fit.world.Object("Board"));
        fit.Fit();
        // 5 is the camera's untouched size; a fit on this screen would have made it 5.3. The
        // braces end this world before the next one sets another screen size.
        EXPECT_FLOAT_EQ(fit.camera->orthographicSize, 5);
    }
    {
        FitWorld fit(0, 0);
        fit.Fit();
        EXPECT_FLOAT_EQ(fit.camera->orthographicSize, 5);
    }
}

TEST(ScreenClasses, FollowHeightOverWidth) {
    struct Case {
        int width, height;
        int device;
        bool ipad, medium, exact177, high, tooHigh;
    };
    // The ratios are 1.8, 1.78, 1.33, 2 and 2.22. The device type changes from 0 to 1 somewhere
    // between 1.8 and 2. Medium includes the exact 1.77 class, while high and too high exclude
    // each other.
    for (const Case& c : {Case{1000, 1800, 0, false, true, false, false, false},
                          Case{1080, 1920, 0, false, true, true, false, false},
                          Case{1536, 2048, 0, true, false, false, false, false},
                          Case{1080, 2160, 1, false, false, false, true, false},
                          Case{1080, 2400, 1, false, false, false, false, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height);
        EXPECT_EQ(DeviceSettingsManager::GetDeviceType(), c.device);
        EXPECT_EQ(OptimizationResolution::IpadResolution(), c.ipad);
        EXPECT_EQ(OptimizationResolution::MediumWideApect(), c.medium);
        EXPECT_EQ(OptimizationResolution::ExactResolution177(), c.exact177);
        EXPECT_EQ(OptimizationResolution::HighAspect(), c.high);
        EXPECT_EQ(OptimizationResolution::TooHighAspect(), c.tooHigh);
    }
    // No TestWorld is used here, so the static screen size is put back by hand to keep the last
    // row from leaking into later tests.
    engine::Screen::Reset();
}

TEST(SizeManager, BarsCoverTheEdgesOfAWideCanvas) {
    test::TestWorld world;
    engine::GameObject* canvas = world.Object("Canvas");
    engine::RectTransform::Require(*canvas).SetSizeDelta({1601, 2400});
    auto* sizes = world.Object("Sizes")->AddComponent<SizeManager>();
    sizes->parentCanves = canvas;
    sizes->topDark = world.Object("Top", canvas);
    sizes->bottomDark = world.Object("Bottom", canvas);
    world.Frames(1);
    const auto& top = engine::RectTransform::Require(*sizes->topDark);
    // The bar is 1600 wide on a canvas of 1601, so the width is not copied from the canvas. Each
    // bar is 1000 high and is offset by half of that, 500, with opposite signs at top and bottom.
    EXPECT_EQ(top.sizeDelta().x, 1600);
    EXPECT_EQ(top.sizeDelta().y, 1000);
    EXPECT_EQ(top.anchoredPosition().y, -500);
    EXPECT_EQ(engine::RectTransform::Require(*sizes->bottomDark).anchoredPosition().y, 500);
}

TEST(BackgroundFade, OneGroupShowsAndEachEnableSwapsThem) {
    test::TestWorld world;
    engine::GameObject* grid = world.Object("Grid");
    // Enabling the grid assigns the groups, so it stays off until all six cells and the fixed draw
    // are in place.
    grid->SetActive(false);
    std::vector<BackgroundRandomOffBike*> icons;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* cell = world.Object("Cell", grid);
        engine::GameObject* picture = world.Object("Icon", cell);
        auto* icon = picture->AddComponent<BackgroundRandomOffBike>();
        icon->img = picture->AddComponent<engine::SpriteRenderer>();
        icons.push_back(icon);
    }
    auto* fade = grid->AddComponent<BackgroundFadeManager>();
    fade->random = 70;  // the first draw, fixed: 50 or more shows the odd cells
    grid->SetActive(true);
    // Collects every second icon. Parity 0 takes indexes 0, 2 and 4, which are the odd cells when
    // counted from one.
    auto alphas = [&](int parity) {
        std::vector<float> out;
        for (size_t i = static_cast<size_t>(parity); i < icons.size(); i += 2)
            out.push_back(icons[i]->Alpha());
        return out;
    };
    EXPECT_EQ(fade->random, 20);
    EXPECT_EQ(alphas(0), std::vector<float>(3, 0.15f));
    EXPECT_EQ(alphas(1), std::vector<float>(3, 0.f));
    grid->SetActive(false);
    grid->SetActive(true);
    // The stored draw moves from 70 to 20 and then to 60, crossing 50 on each enable, which is
    // what swaps the groups.
    EXPECT_EQ(fade->random, 60);
    EXPECT_EQ(alphas(0), std::vector<float>(3, 0.f));
    EXPECT_EQ(alphas(1), std::vector<float>(3, 0.15f));
    // Still three after the second enable, so the group is rebuilt and not appended to.
    EXPECT_EQ(fade->bfmGroupA.size(), 3u);

    // A toggle fades there a step a frame and stops on arrival.
    icons[1]->Toggle();
    world.Frames(1);
    // Fading out takes 0.01 a frame, from 0.15 to 0.14 here. Fifteen frames reach 0, so the twenty
    // below also check that the alpha stops there and doesn't go negative.
    EXPECT_NEAR(icons[1]->Alpha(), 0.14f, 1e-6);
    world.Frames(20);
    EXPECT_EQ(icons[1]->Alpha(), 0);
    EXPECT_TRUE(icons[1]->IsEnd);
    // At rest it waits for the next toggle, then fades back.
    world.Frames(5);
    icons[1]->Toggle();
    world.Frames(1);
    // Fading in is half as fast, 0.005 a frame, so 0.15 takes 30 frames; the 41 run in total go
    // past the arrival.
    EXPECT_NEAR(icons[1]->Alpha(), 0.005f, 1e-6);
    world.Frames(40);
    EXPECT_NEAR(icons[1]->Alpha(), BackgroundRandomOffBike::kShownAlpha, 1e-6);
    EXPECT_TRUE(icons[1]->IsEnd);
    EXPECT_EQ(BackgroundFadeManager::Spacing(1080, true), 150);
    EXPECT_EQ(BackgroundFadeManager::Spacing(1600, true), 212);
    EXPECT_EQ(BackgroundFadeManager::Spacing(1600, false), 250);
}

}  // namespace
