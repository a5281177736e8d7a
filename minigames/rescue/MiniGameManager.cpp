#include "minigames/rescue/MiniGameManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/RectTransform.h"

namespace {
engine::StaticReset reset([] {
    MiniGameManager::ins = nullptr;
    MiniGameManager::InMiniMergeGameForLimitedTimeOffer = false;
    MiniGameManager::InMiniMergeGameForRank = false;
    MiniGameManager::showNextMini = false;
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

engine::Vector3 MiniGameManager::GetButtonPos() const {
    if (!miniGameButton) return {};
    // The button's middle, whatever its pivot, so that a hand put there stands on it.
    if (const auto* rect = miniGameButton->GetComponent<engine::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    return miniGameButton->transform().position();
}
