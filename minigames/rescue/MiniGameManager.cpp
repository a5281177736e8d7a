#include "minigames/rescue/MiniGameManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    MiniGameManager::ins = nullptr;
    MiniGameManager::InMiniMergeGameForLimitedTimeOffer = false;
    MiniGameManager::InMiniMergeGameForRank = false;
});
}  // namespace

void MiniGameManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void MiniGameManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool MiniGameManager::IsInMiniGame() {
    return ins && ins->miniGameBoard && ins->miniGameBoard->activeInHierarchy();
}
