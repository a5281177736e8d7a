#include "services/CrossSellingManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "session/LevelManager.h"

namespace {
engine::StaticReset reset([] { CrossSellingManager::ins = nullptr; });
}  // namespace

void CrossSellingManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CrossSellingManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void CrossSellingManager::StartAfterLevelUp(bool /*firstCrossSelling*/) {}

namespace {
bool PromotionDue(int fromLevelIndex, ENUM_prefsKeys rewardKey) {
    const int level = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
    return level >= fromLevelIndex && UplayerPrefs::GetInt(ToString(rewardKey), 0) != 1;
}
}  // namespace

bool CrossSellingManager::timeToFirstCrossSelling() const {
    return PromotionDue(8, ENUM_prefsKeys::FirstCrossReward);
}

bool CrossSellingManager::timeToSecondCrossSelling() const {
    return PromotionDue(9, ENUM_prefsKeys::SecondCrossReward);
}
