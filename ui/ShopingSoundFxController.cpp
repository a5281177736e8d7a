#include "ui/ShopingSoundFxController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/SoundManager.h"

namespace {
engine::StaticReset reset([] { ShopingSoundFxController::ins = nullptr; });
}  // namespace

void ShopingSoundFxController::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    audioSource_ = gameObject().GetComponent<engine::AudioSource>();
}

void ShopingSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ShopingSoundFxController::playSoundFx() {
    if (!SoundManager::GetSoundState() || !audioSource_ || !shopingFx) return;
    audioSource_->PlayOneShot(shopingFx);
}
