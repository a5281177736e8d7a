/*
 * Chooses the main camera's orthographic size from the screen's shape and then places the HUD
 * anchors that depend on it. Awake records the anchors' scene positions and runs the fit: table
 * row first, then the tablet rule, then a computed size, then the safe-area growth. The placement
 * comes last because it reads the finished size. The static screen classes read the screen afresh
 * on each call and need no instance.
 */
#include "ui/OptimizationResolution.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/world/Camera.h"
#include "minigames/rescue/MiniGameManager.h"
#include "ui/AspectRatio.h"
#include "ui/CongratulatonManeger.h"
#include "ui/SafeAreaControl.h"

namespace {

// Reduced width, reduced height, and the orthographic size for that pair.
struct SizeRow {
    int a, b;
    float size;
};

constexpr SizeRow kSizes[] = {
    {3, 5, 6.07f}, {9, 16, 5.3f}, {1, 2, 5.85f}, {18, 37, 5.82f}, {40, 71, 5.3f},   {9, 20, 6.4f},
    {9, 19, 5.9f}, {3, 4, 5.6f},  {5, 8, 5.7f},  {10, 15, 5.5f},  {67, 145, 6.41f},
};

float AspectOf(int width, int height) {
    if (width <= 0) return 0;
    return static_cast<float>(height) / static_cast<float>(width);
}

}  // namespace

float OptimizationResolution::Aspect() {
    return AspectOf(engine::Screen::width, engine::Screen::height);
}

// The test for r above 0 keeps a screen without a width, whose aspect is 0, from passing as a
// tablet.
bool OptimizationResolution::IpadResolution() {
    const float r = Aspect();
    return r > 0 && r <= kTabletMaxAspect;
}

bool OptimizationResolution::TooWideAspect() {
    return IpadResolution();
}

// The classes neither exclude one another nor cover every shape: 1.6 is both tablet and medium
// wide, while 1.9 falls in none of them.
bool OptimizationResolution::MediumWideApect() {
    const float r = Aspect();
    return r >= 1.6f && r <= 1.8f;
}

bool OptimizationResolution::ExactResolution177() {
    const float r = Aspect();
    return r >= 1.77f && r <= 1.79f;
}

// A 9 by 19 screen, about 2.11, is still in this class; 9 by 20, about 2.22, is too high.
bool OptimizationResolution::HighAspect() {
    const float r = Aspect();
    return r >= 2.0f && r < kTooHighMinAspect;
}

bool OptimizationResolution::TooHighAspect() {
    return Aspect() >= kTooHighMinAspect;
}

// Screen width in units of 1/160 inch: 1080 pixels at 480 dpi give 360. An unknown dpi gives 0.
float OptimizationResolution::CalculateDp() {
    if (engine::Screen::dpi <= 0) return 0;
    return static_cast<float>(engine::Screen::width) * 160 / engine::Screen::dpi;
}

void OptimizationResolution::Awake() {
    // Recorded before the fit, which moves currencyPos. Later placements start from these stored
    // positions and so do not drift.
    if (SliderPos) sliderPos_position = SliderPos->transform().position();
    if (currencyPos) currencyPos_position = currencyPos->transform().position();
    if (CoinPos) coinPos_position = CoinPos->transform().position();
    SetCameraorthographicSize();
}

void OptimizationResolution::SetCameraorthographicSize() {
    if (MiniGameManager::IsInMiniGame()) return;
    mainCamera = engine::Camera::main();
    if (!mainCamera) return;
    const int width = engine::Screen::width, height = engine::Screen::height;
    // A screen without a size keeps the camera as it is.
    if (width <= 0 || height <= 0) return;
    const engine::Vector2 ratio = AspectRatio::GetAspectRatio(width, height, false);
    // Whole numbers allow an exact match against the table.
    const int a = static_cast<int>(std::ceil(ratio.x));
    const int b = static_cast<int>(std::ceil(ratio.y));
    bool matched = false;
    for (const SizeRow& row : kSizes) {
        if (row.a != a || row.b != b) continue;
        mainCamera->orthographicSize = row.size;
        setLeaderboardMinMaxAnchors(kLeaderboardMinAnchor, 0);
        matched = true;
        break;
    }
    // Reached only by shapes the table lacks: 3 by 4 has its own row and gets 5.6, not
    // kTabletSize.
    if (!matched && IpadResolution()) {
        if (layoutCanvas)
            if (auto* scaler = layoutCanvas->GetComponent<engine::CanvasScaler>())
                scaler->SetMatchWidthOrHeight(1);
        mainCamera->orthographicSize = kTabletSize;
    } else if (!matched) {
        // Scales the height to a width of targetWidth, then halves it in world units. At the
        // defaults, 1000 by 2100 becomes 1344 pixels and a size of 6.72.
        const float pixels = std::round(static_cast<float>(targetWidth) / static_cast<float>(width) *
                                        static_cast<float>(height));
        mainCamera->orthographicSize = pixels / pixelsToIUnits * 0.5f;
    }
    if (Aspect() <= kTabletMaxAspect && CongratulatonManeger::ins)
        CongratulatonManeger::ins->TapToCloseGoLower();
    // Each branch above has assigned a fresh size, so repeated fits do not pile up this growth.
    // Calling IncreaseOrthoSize on its own does add it again.
    IncreaseOrthoSize();
    SetSliderCoinPlacemanet(0, 0);
}

void OptimizationResolution::IncreaseOrthoSize() {
    if (SafeAreaControl::safeAreaActive && mainCamera) mainCamera->orthographicSize += kSafeAreaGrowth;
}

// The offset raises slider and coin together, while the distance moves them apart, slider up and
// coin down.
void OptimizationResolution::SetSliderCoinPlacemanet(float offset, float distance) {
    if (!mainCamera) return;
    if (currencyPos) currencyPos->transform().SetPosition({0, mainCamera->orthographicSize * 0.9f, 0});
    if (Slider) {
        // 15% of the way from the slider's recorded height to the currency's: from 2 towards 4
        // gives 2.3.
        const float y = sliderPos_position.y + (currencyPos_position.y - sliderPos_position.y) * 0.15f;
        engine::Vector3 at = mainCamera->WorldToScreenPoint({sliderPos_position.x, y, sliderPos_position.z});
        at.y += offset + distance;
        Slider->transform().SetPosition(at);
    }
    if (Coin) {
        engine::Vector3 at = mainCamera->WorldToScreenPoint(coinPos_position);
        at.y += offset - distance;
        Coin->transform().SetPosition(at);
    }
}

void OptimizationResolution::setLeaderboardMinMaxAnchors(float newMinAnchor, float /*newMaxAnchor*/) {
    leaderboardMinAnchor = newMinAnchor;
}

nlohmann::json OptimizationResolution::DumpState() const {
    const engine::Vector2 ratio =
        AspectRatio::GetAspectRatio(engine::Screen::width, engine::Screen::height, false);
    return {{"screen", {engine::Screen::width, engine::Screen::height}},
            {"aspectRatio", {ratio.x, ratio.y}},
            {"orthographicSize", mainCamera ? mainCamera->orthographicSize : 0.f},
            {"safeAreaActive", SafeAreaControl::safeAreaActive},
            {"leaderboardMinAnchor", leaderboardMinAnchor}};
}
