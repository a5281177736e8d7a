#include "session/EarningBoosterManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { EarningBoosterManager::ins = nullptr; });
}  // namespace

void EarningBoosterManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void EarningBoosterManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json EarningBoosterManager::DumpState() const {
    return {{"remainingTime", remainingTime}, {"isTimerRunning", isTimerRunning}};
}
