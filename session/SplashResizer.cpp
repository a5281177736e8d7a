/*
 * Adjusts the splash layout by adding offsets to the positions its parts already have, and skips
 * references that are not set.
 */
#include "session/SplashResizer.h"

#include "ui/OptimizationResolution.h"

namespace {

void Shift(engine::RectTransform* rect, engine::Vector2 by) {
    if (rect) rect->SetAnchoredPosition(rect->anchoredPosition() + by);
}

}  // namespace

void SplashResizer::Awake() {
    if (OptimizationResolution::IpadResolution()) FitTablet();
    if (OptimizationResolution::TooHighAspect()) FitTallScreen();
}

void SplashResizer::FitTablet() {
    Shift(loadingBar.get(), {0, -kTabletBarDrop});
    if (slider) slider->SetSizeDelta(slider->sizeDelta() - engine::Vector2{0, kTabletSliderHeightCut});
    if (logo) {
        Shift(logo.get(), kTabletLogoShift);
        const engine::Vector3 scale = logo->transform().localScale();
        // Replaces the x and y scale instead of multiplying them; z is kept.
        logo->transform().SetLocalScale({kTabletLogoScale, kTabletLogoScale, scale.z});
    }
    Shift(splashImage.get(), {0, -kTabletImageDrop});
}

void SplashResizer::FitTallScreen() {
    // Adds to the tablet fix: when both apply, the image ends 85 + 60 = 145 lower.
    Shift(splashImage.get(), {0, -kTallImageDrop});
    if (!backGradient) return;
    engine::Transform& gradient = backGradient->transform();
    gradient.SetLocalPosition({gradient.localPosition().x, kTallGradientY, gradient.localPosition().z});
}
