#include "session/UfoController.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { UfoAnimationResizer::heliPosSet = false; });
constexpr float kFirstFlightHurry = 5;
}  // namespace

void UfoController::FirstTimeAnimation() {
    if (animator) animator->Play("FirstTime");
}

void UfoController::FirstTimeTrigger() {
    if (animator) animator->speed = kFirstFlightHurry;
}

void UfoAnimationResizer::Awake() {
    heliPosSet = false;
}

void UfoAnimationResizer::GetHeliPosition() {
    heliPosition = transform().position();
    heliPosSet = true;
}
