#include "ui/SoundManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { SoundManager::ins = nullptr; });
}  // namespace

void SoundManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SoundManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
