#include "session/SpeedRewardManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { SpeedRewardManager::ins = nullptr; });
}  // namespace

void SpeedRewardManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SpeedRewardManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
