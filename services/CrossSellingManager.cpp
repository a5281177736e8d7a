#include "services/CrossSellingManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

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
