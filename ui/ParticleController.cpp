/*
 * Sets the turbo trail's lifetime, colour and sorting on turboParticle. Awake fills alphaKey,
 * which SetParticleColor combines with the level colour, so Awake has to come first.
 */
#include "ui/ParticleController.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "foundations/CommonFunctions.h"
#include "foundations/LogManager.h"
#include "session/SpeedBoosterManager.h"

namespace {
constexpr float kTrailAlpha = 0.5f;
}  // namespace

void ParticleController::Awake() {
    alphaKey = {engine::GradientAlphaKey{kTrailAlpha, 0}, engine::GradientAlphaKey{kTrailAlpha, 1}};
    colorKey = {engine::GradientColorKey{engine::Color::White(), 0},
                engine::GradientColorKey{engine::Color{0, 0, 0, 1}, 0.5f}};
}

// Speed 50 gives (0.02 x 50 + 4) / 50 = 0.1 and speed 200 gives 0.035; exactly 100 takes the
// factor 0.05 and gives 0.09. The speed must not be 0, which SetStartLifeTime ensures.
float ParticleController::StartLifeTimeFor(float speed) {
    const float f = speed > 100 ? 0.015f : speed < 100 ? 0.02f : 0.05f;
    return (f * speed + 4) / speed;
}

void ParticleController::SetStartLifeTime(float speed) {
    if (!turboParticle || !std::isfinite(speed) || speed <= 0) return;
    turboParticle->startLifetime = StartLifeTimeFor(speed);
}

void ParticleController::SetParticleColor(std::string_view hexColor) {
    // White remains when the text cannot be parsed, since the throw skips the assignment.
    std::array<float, 3> rgb{255, 255, 255};
    try {
        rgb = CommonFunctions::GetRgbFromHex(hexColor);
    } catch (const std::exception& error) {
        LogManager::Warning(std::string("turbo colour: ") + error.what());
    }
    const engine::Color color{rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1};
    // Equal keys at both ends keep one colour along the gradient.
    colorKey = {engine::GradientColorKey{color, 0}, engine::GradientColorKey{color, 1}};
    if (turboParticle)
        turboParticle->startColorGradient =
            engine::Gradient({colorKey.begin(), colorKey.end()}, {alphaKey.begin(), alphaKey.end()});
    if (SpeedBoosterManager::ins) SetSortOrder(SpeedBoosterManager::ins->GetTurboSorting());
}

void ParticleController::SetSortOrder(int order) {
    if (turboParticle) turboParticle->sortingFudge = static_cast<float>(order);
}
