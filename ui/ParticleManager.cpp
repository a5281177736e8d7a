#include "ui/ParticleManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ParticleManager::ins = nullptr; });
}  // namespace

void ParticleManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ParticleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ParticleManager::CollectDiamonds() {}
