/*
 * Claims the shared instance, binds the audio source in Awake and plays shopingFx through the
 * inherited PlayIfOn.
 */
#include "ui/LevelUpSoundFxController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { LevelUpSoundFxController::ins = nullptr; });
}  // namespace

void LevelUpSoundFxController::Awake() {
    // When the claim fails, no source is bound.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    BindSource();
}

void LevelUpSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LevelUpSoundFxController::playSoundFx() {
    PlayIfOn(shopingFx);
}
