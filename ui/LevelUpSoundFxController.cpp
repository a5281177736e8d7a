#include "ui/LevelUpSoundFxController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/SoundManager.h"

namespace {
engine::StaticReset reset([] { LevelUpSoundFxController::ins = nullptr; });
}  // namespace

void LevelUpSoundFxController::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    audioSource_ = gameObject().GetComponent<engine::AudioSource>();
}

void LevelUpSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LevelUpSoundFxController::playSoundFx() {
    if (!SoundManager::GetSoundState() || !audioSource_ || !shopingFx) return;
    audioSource_->PlayOneShot(shopingFx);
}
