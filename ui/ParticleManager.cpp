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

void ParticleManager::CollectCoins(int /*mode*/) {}

void ParticleManager::PlayStartPointParticle() {}

void ParticleManager::CarDeletingParticle(engine::Vector3 /*position*/) {}

void ParticleManager::PlayFxBehindNewCar(engine::Vector3 /*position*/) {}

void ParticleManager::PlayFxAfterMerge(engine::Vector3 /*position*/) {}

void ParticleManager::PlayPoofStar(engine::Vector3 /*position*/) {}
