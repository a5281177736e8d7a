#include "ui/ParticleManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/ImportantPointsRepository.h"
#include "ui/CollectCoins.h"

namespace {
engine::StaticReset reset([] { ParticleManager::ins = nullptr; });
}  // namespace

void ParticleManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ParticleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ParticleManager::CollectDiamonds() {
    if (!diamondCollectParticle) return;
    engine::GameObject* parent = collectParent.get();
    if (ImportantPointsRepository::ins && ImportantPointsRepository::ins->diamondCollectParent)
        parent = ImportantPointsRepository::ins->diamondCollectParent.get();
    engine::GameObject::Instantiate(diamondCollectParticle, parent);
}

void ParticleManager::CollectCoins(ENUM_coinParticleMode mode) {
    if (!coinParticle) return;
    for (int i = 0; i < kCoinsPerCollect; ++i) {
        engine::GameObject* coin = engine::GameObject::Instantiate(coinParticle, collectParent.get());
        if (auto* mover = coin->GetComponent<::CollectCoins>()) mover->SetCoinDestination(mode);
    }
}

void ParticleManager::PlayCoinCollectFx(int /*mode*/) {}

void ParticleManager::PlayCollectFx() {}

void ParticleManager::PlayStartPointParticle() {}

void ParticleManager::CarDeletingParticle(engine::Vector3 /*position*/) {}

void ParticleManager::PlayFxBehindNewCar(engine::Vector3 /*position*/) {}

void ParticleManager::PlayFxAfterMerge(engine::Vector3 /*position*/) {}

void ParticleManager::PlayPoofStar(engine::Vector3 /*position*/) {}
