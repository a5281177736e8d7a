/*
 * Assembles the splash page and connects it to the two components that run it. BuildSplash creates
 * the backdrop, the picture with its video player and still, the title and the progress bar, then
 * gives SplashManager the media and the slider, and SplashResizer the rectangles it works on. All
 * of this happens between BeginBuild and EndBuild, so a new part or reference belongs before
 * EndBuild, and an early return would leave the build open.
 */
#include "app/scenes/SplashBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "session/SplashManager.h"
#include "session/SplashResizer.h"

namespace {

constexpr engine::Color kBackdrop{0.05f, 0.08f, 0.16f, 1};
constexpr engine::Color kBarBack{0.2f, 0.25f, 0.35f, 1};
constexpr engine::Color kBarFill{0.98f, 0.67f, 0.15f, 1};
// At 30 frames a second, 4 seconds make 120 frames; the day and night clips share both values.
constexpr double kClipSeconds = 4;
constexpr double kClipFrameRate = 30;

engine::Slider* ProgressBar(engine::GameObject* parent) {
    engine::Image* back = uikit::Box(parent, "Slider", uikit::kCenter, {0, 0}, {800, 46}, kBarBack);
    back->raycastTarget = false;
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    // The bar displays progress, so the player must not be able to drag it.
    slider->SetInteractable(false);
    engine::Image* fill =
        uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {800, 46}, kBarFill);
    // Stretching ties the fill to the back's size, and the horizontal Filled type lets a part of
    // it show without changing that size.
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->SetFillRect(&fill->rectTransform());
    return slider;
}

}  // namespace

void BuildSplash(engine::GameObject& canvasRoot, bool inMainScene) {
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.BeginBuild();
    engine::RectTransform* page = uikit::Fill(&canvasRoot, "SplashScreenPage");
    // Blocks taps on the game behind while the page shows.
    page->gameObject().AddComponent<engine::Image>()->color = kBackdrop;

    // Taller than any screen, so the sky still fills the page where the resizer moves it down;
    // while the clip plays the frontend shows the clip's sky on it.
    engine::Image* picture = uikit::Box(&page->gameObject(), "SplashImage", uikit::kCenter, {0, 20},
                                        {1080, 2600}, engine::Color::White());
    picture->raycastTarget = false;
    auto* video = picture->gameObject().AddComponent<engine::VideoPlayer>();
    // The clip must not start by itself: the manager holds the player and both the day and night
    // clips.
    video->playOnAwake = false;
    engine::Image* still = uikit::Box(&picture->gameObject(), "LoadingPic", uikit::kCenter, {0, 0},
                                      {1080, 1000}, engine::Color::White());
    // Replaces the 1080 by 1000 size given above, so the still covers the whole picture, and as
    // its child moves along with it.
    still->rectTransform().StretchToParent();
    still->raycastTarget = false;
    // The game's picture over the day or night sky that SplashManager picks.
    uikit::Box(&picture->gameObject(), "GamePicture", uikit::kCenter, {0, 60}, {620, 620},
               engine::Color::White(), "splash_plane")
        ->raycastTarget = false;

    engine::Text* title =
        uikit::Label(&page->gameObject(), "Logo", uikit::kTop, {0, -150}, {900, 220}, "Hangar", 140);
    title->outline = true;
    title->outlineColor = {0.05f, 0.08f, 0.2f, 0.9f};
    title->outlineDistance = {4, -4};
    // Leaves a margin around the 800 by 46 slider: 10 on either side and 12 above and below.
    engine::RectTransform* bar =
        uikit::Rect(&page->gameObject(), "LoadingBar", uikit::kBottom, {0, 240}, {820, 70});
    engine::Slider* slider = ProgressBar(&bar->gameObject());
    // Hides the slider alone; the holder that the resizer receives stays active.
    slider->gameObject().SetActive(false);

    auto* splash = engine::GameObject::Create("SplashManager", &canvasRoot)->AddComponent<SplashManager>();
    // The start scene passes false for inMainScene and so gets true here.
    splash->isExternal = !inMainScene;
    splash->splashScreenPage = &page->gameObject();
    splash->SplashVideo = video;
    splash->DayVideo = engine::VideoClip{"splash_day", kClipSeconds, kClipFrameRate};
    splash->NightVideo = engine::VideoClip{"splash_night", kClipSeconds, kClipFrameRate};
    splash->LoadingPic = still;
    splash->DayLoadingPic = "splash_day";
    splash->NightLoadingPic = "splash_night";
    splash->loadSlider = slider;

    auto* resizer = page->gameObject().AddComponent<SplashResizer>();
    resizer->loadingBar = bar;
    resizer->slider = &engine::RectTransform::Require(slider->gameObject());
    resizer->logo = &title->rectTransform();
    resizer->splashImage = &picture->rectTransform();
    runtime.EndBuild();
}
