#include "ui/ClickSoundFxController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/SoundManager.h"

namespace {
engine::StaticReset reset([] { ClickSoundFxController::ins = nullptr; });
}  // namespace

void ClickSoundFxController::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    audioSource_ = gameObject().GetComponent<engine::AudioSource>();
}

void ClickSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ClickSoundFxController::playSoundFx() {
    if (!SoundManager::GetSoundState() || !audioSource_ || !clickFx) return;
    audioSource_->PlayOneShot(clickFx);
}
