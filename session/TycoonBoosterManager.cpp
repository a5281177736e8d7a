#include "session/TycoonBoosterManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { TycoonBoosterManager::ins = nullptr; });
}  // namespace

void TycoonBoosterManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TycoonBoosterManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::array<float, 2> TycoonBoosterManager::CalculatePercentage(int currentLevelNum, float increaseValue) {
    const float current = static_cast<float>(currentLevelNum) * increaseValue;
    return {current, current + increaseValue};
}
