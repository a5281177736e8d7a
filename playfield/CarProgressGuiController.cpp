/*
 * Puts the state of the vehicle progress bar on screen and keeps the bar over a world object.
 * CarProgressManager decides what to show and calls the setters, which skip any widget that is not
 * assigned. The delayed routines read the manager's values after their wait, so they show the
 * state at that moment. Upgrade playback is a handshake: TriggerAnimation starts it,
 * animationIsEnd reports its end, and the manager clears that flag before the next stage.
 */
#include "playfield/CarProgressGuiController.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarTemplates.h"

namespace {
constexpr float kMaxChannel = 255;

// Maps a 0 to 255 colour value to 0 to 1, dropping the fraction first: 127.9 gives 127 / 255,
// about 0.498.
float Channel(float value) {
    return std::clamp(std::trunc(value), 0.0f, kMaxChannel) / kMaxChannel;
}
}  // namespace

std::optional<engine::Sprite> CarProgressGuiController::ParkedSprite(int carIndex) {
    // Built under an inactive holder, so none of its behaviour wakes.
    engine::GameObject* holder = engine::GameObject::Create("ProgressBarPicture");
    holder->SetActive(false);
    engine::GameObject* parked = engine::GameObject::Instantiate(CarTemplates::ParkedCar(carIndex), holder);
    std::optional<engine::Sprite> picture;
    if (const auto* renderer = parked->GetComponentInChildren<engine::SpriteRenderer>(true))
        if (const auto& art = renderer->sprite)
            picture = engine::Sprite{art->name, art->size, art->color, art->label, art->pixelsPerUnit};
    // The picture was copied out field by field, so it survives the destruction of the holder and
    // the vehicle under it.
    engine::GameObject::DestroyImmediate(holder);
    return picture;
}

void CarProgressGuiController::SetLastCarImage(int carIndex) {
    if (lastCar) lastCar->sprite = ParkedSprite(carIndex);
}

void CarProgressGuiController::SetNextCarImageAndText(int carIndex) {
    if (nextCar) nextCar->sprite = ParkedSprite(carIndex);
    if (nextCarIndex) nextCarIndex->text = "Lv." + std::to_string(carIndex);
}

void CarProgressGuiController::SetSliderBar(float progress) {
    if (carProgressBar) carProgressBar->SetValue(progress);
}

void CarProgressGuiController::SetSliderColor(float r, float g, float b) {
    if (sliderFill) sliderFill->color = {Channel(r), Channel(g), Channel(b), 1};
}

float CarProgressGuiController::CalculateProgressPercent(float progress) {
    // Without a manager a negative progress counts as 0.
    if (progress < 0) progress = CarProgressManager::ins ? CarProgressManager::ins->progressPercent : 0;
    return std::min(progress, 1.0f) * 100;
}

void CarProgressGuiController::ShowProgressText(float progress) {
    if (progressText)
        progressText->text = std::to_string(static_cast<int>(CalculateProgressPercent(progress))) + "%";
}

engine::Routine CarProgressGuiController::SetProgressBarText(double delay, float progress) {
    co_await engine::WaitForSeconds(delay);
    ShowProgressText(progress);
}

engine::Routine CarProgressGuiController::ParticleController() {
    co_await engine::WaitForSeconds(kShineDelaySeconds);
    if (shineParticle)
        shineParticle->SetActive(CarProgressManager::ins && CarProgressManager::ins->isProgressComplate);
}

void CarProgressGuiController::TriggerAnimation() {
    lastPersent = 0;
    if (progressbarAnim)
        progressbarAnim->SetTrigger(kUpgradeTrigger);
    else
        animationIsEnd = true;  // nothing to play, so nothing to wait for
}

void CarProgressGuiController::PlayGetPointanimation(float progress) {
    // Keeps the highest progress since TriggerAnimation last set it to 0.
    lastPersent = std::max(lastPersent, progress);
}

void CarProgressGuiController::LateUpdate() {
    if (!PositionInParking) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(PositionInParking->transform().position());
    engine::RectTransform::Require(gameObject()).SetPosition({screen.x, screen.y, 0});
}
