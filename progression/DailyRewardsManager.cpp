#include "progression/DailyRewardsManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { DailyRewardsManager::ins = nullptr; });
}  // namespace

void DailyRewardsManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void DailyRewardsManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
