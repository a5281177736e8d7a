#include "ui/LevelUpSoundFxController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { LevelUpSoundFxController::ins = nullptr; });
}  // namespace

void LevelUpSoundFxController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LevelUpSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LevelUpSoundFxController::playSoundFx() {}
