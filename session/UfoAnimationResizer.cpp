/*
 * Swaps in the tablet flight on waking, if one is given, and later records the hover point,
 * storing the position before raising the shared flag that says it is set.
 */
#include "session/UfoAnimationResizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "ui/OptimizationResolution.h"

namespace {
engine::StaticReset reset([] { UfoAnimationResizer::heliPosSet = false; });
}  // namespace

void UfoAnimationResizer::Awake() {
    heliPosSet = false;
    if (!ipadUfo || !OptimizationResolution::IpadResolution()) return;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) ipadUfo(*animator);
}

void UfoAnimationResizer::GetHeliPosition() {
    heliPosition = transform().position();
    heliPosSet = true;
}
