#include "ui/SoundManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    SoundManager::ins = nullptr;
    SoundManager::muteMusic = false;
    SoundManager::muteSoundFx = true;
});
}  // namespace

void SoundManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SoundManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
