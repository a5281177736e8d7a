#include "session/RewardBoxManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { RewardBoxManager::ins = nullptr; });
}  // namespace

void RewardBoxManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void RewardBoxManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
