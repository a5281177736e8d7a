#include "session/OfflineEarningManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { OfflineEarningManager::ins = nullptr; });
}  // namespace

void OfflineEarningManager::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyObject);
}

void OfflineEarningManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void OfflineEarningManager::SetOfflineErarningPrize(double offlinePrize, int particleState,
                                                    int /*absenceTime*/) {
    prize = offlinePrize;
    activeParticle = particleState;
}
