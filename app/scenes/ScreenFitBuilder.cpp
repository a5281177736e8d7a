#include "app/scenes/ScreenFitBuilder.h"

#include <algorithm>
#include <string>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FitInParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/SpriteRenderer.h"
#include "ui/BackgroundFadeManager.h"
#include "ui/BackgroundRandomOffBike.h"
#include "ui/ButtonsRelocator.h"
#include "ui/OptimizationResolution.h"
#include "ui/SafeAreaControl.h"
#include "ui/SafeAreaDetection.h"
#include "ui/SizeManager.h"

namespace {

using engine::GameObject;

constexpr int kGridColumns = 7;
constexpr int kGridRows = 13;
constexpr float kGridDepth = 5;
constexpr int kGridOrder = -100;
constexpr engine::Vector2 kIconSize{56, 40};
constexpr float kCurrencyY = 4.5f;
// Canvas units a page keeps free above and below: the top bar is 230 high and the bottom buttons
// reach 244 up.
constexpr float kPageClearance = 260;
// Where the bar's top edge stood on the phone the HUD was laid out for: 3.2 units up.
constexpr float kSliderY = 2.973f;

// Stretched over the canvas and fitted to the safe area before the camera is sized.
void BuildSafeArea(GameObject& canvas) {
    GameObject* panel = &uikit::Fill(&canvas, "SafeArea")->gameObject();
    panel->AddComponent<SafeAreaDetection>();
    panel->AddComponent<SafeAreaControl>();
    panel->SetSiblingIndex(0);
}

void BuildLetterbox(GameObject& canvas) {
    GameObject* bars = &uikit::Fill(&canvas, "Letterbox")->gameObject();
    auto* sizes = bars->AddComponent<SizeManager>();
    sizes->parentCanves = &canvas;
    auto bar = [&](const char* name) {
        engine::Image* dark = uikit::Box(bars, name, uikit::kCenter, {0, 0}, {0, 0}, {0, 0, 0, 1});
        dark->raycastTarget = false;
        return &dark->gameObject();
    };
    sizes->topDark = bar("TopDark");
    sizes->bottomDark = bar("BottomDark");
    sizes->leftDark = bar("LeftDark");
    sizes->rightDark = bar("RightDark");
}

void BuildFitter(GameObject& playfield, GameObject& canvas) {
    GameObject* anchors = GameObject::Create("HudAnchors", &playfield);
    GameObject* currency = GameObject::Create("CurrencyPos", anchors);
    currency->transform().SetLocalPosition({0, kCurrencyY, 0});
    // The vehicle progress bar rides just above the lot: its top edge follows this board point
    // (raised by the fitter's 15 % towards the currency anchor), whatever the camera's size.
    GameObject* slider = GameObject::Create("SliderPos", anchors);
    slider->transform().SetLocalPosition({0, kSliderY, 0});
    // A root of its own after the canvas: woken after the safe-area panel, whose fit it reads.
    GameObject* holder = GameObject::Create("OptimizationResolution");
    holder->SetActive(false);
    auto* fitter = holder->AddComponent<OptimizationResolution>();
    fitter->layoutCanvas = &canvas;
    fitter->currencyPos = currency;
    fitter->SliderPos = slider;
    fitter->Slider = canvas.FindChild("CarProgressBar");
    holder->SetActive(true);
}

// Faint plane icons behind the board in a grid; the even and odd ones take turns.
void BuildBackgroundGrid(GameObject& playfield) {
    GameObject* grid = GameObject::Create("BackgroundGrid", &playfield);
    grid->SetActive(false);
    grid->transform().SetLocalPosition({0, 0, kGridDepth});
    for (int i = 0; i < kGridColumns * kGridRows; ++i) {
        GameObject* cell = GameObject::Create("Cell" + std::to_string(i), grid);
        GameObject* picture = GameObject::Create("Plane", cell);
        auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::SpriteRef{"background_plane", kIconSize, {0.85f, 0.9f, 1, 1}, "", 100};
        sprite->color = {1, 1, 1, 0};
        sprite->sortingOrder = kGridOrder;
        auto* icon = picture->AddComponent<BackgroundRandomOffBike>();
        icon->img = sprite;
    }
    grid->AddComponent<BackgroundFadeManager>()->columns = kGridColumns;
    grid->SetActive(true);
}

void BuildRelocator(GameObject& playfield) {
    auto* relocator = GameObject::Create("ButtonsRelocator", &playfield)->AddComponent<ButtonsRelocator>();
    relocator->trash = playfield.FindChild("Trash");
}

// The margins that keep a box of `size` where it stood on the reference canvas, at most the
// clearance above and below: so it is never scaled there.
engine::Vector2 PageMargin(engine::Vector2 size, engine::Vector2 reference) {
    return {std::max(0.f, (reference.x - size.x) / 2),
            std::clamp((reference.y - size.y) / 2, 0.f, kPageClearance)};
}

void FitPage(GameObject& page, engine::Vector2 reference) {
    GameObject* box = page.FindChild("Box");
    if (!box || box->GetComponent<engine::FitInParent>()) return;
    const engine::RectTransform& rect = engine::RectTransform::Require(*box);
    // A box stretched with the canvas follows its height already.
    if (rect.anchorMin() != rect.anchorMax()) return;
    box->AddComponent<engine::FitInParent>()->margin = PageMargin(rect.sizeDelta(), reference);
}

}  // namespace

void FitPagesToShortScreens(GameObject& canvas) {
    const auto* scaler = canvas.GetComponent<engine::CanvasScaler>();
    const engine::Vector2 reference = scaler ? scaler->referenceResolution() : engine::Vector2{1080, 1920};
    for (const char* layer : {"FullPages", "HalfPages"})
        if (GameObject* pages = canvas.FindChild(layer))
            for (size_t i = 0; i < pages->childCount(); ++i) FitPage(*pages->GetChild(i), reference);
}

void BuildScreenFitting(GameObject& playfield, GameObject& canvas) {
    BuildSafeArea(canvas);
    BuildLetterbox(canvas);
    BuildFitter(playfield, canvas);
    BuildBackgroundGrid(playfield);
    BuildRelocator(playfield);
}
