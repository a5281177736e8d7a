/*
 * Plays the purchase clip through the inherited PlayIfOn, using one shared instance.
 */
#include "ui/ShopingSoundFxController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ShopingSoundFxController::ins = nullptr; });
}  // namespace

void ShopingSoundFxController::Awake() {
    // An instance that fails to claim the slot returns without binding a source.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    BindSource();
}

void ShopingSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ShopingSoundFxController::playSoundFx() {
    PlayIfOn(shopingFx);
}
