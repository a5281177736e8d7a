#include "minigames/quiz/VuraDezMiniGameManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    VuraDezMiniGameManager::Instance = nullptr;
    VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer = false;
    VuraDezMiniGameManager::InDuriRarForRank = false;
});
}  // namespace

void VuraDezMiniGameManager::Awake() {
    engine::ClaimFirstInstance(Instance, this);
}

void VuraDezMiniGameManager::OnDestroy() {
    engine::ReleaseInstance(Instance, this);
}
