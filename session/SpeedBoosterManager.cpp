#include "session/SpeedBoosterManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { SpeedBoosterManager::ins = nullptr; });
}  // namespace

void SpeedBoosterManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SpeedBoosterManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json SpeedBoosterManager::DumpState() const {
    return {{"remainingTime", remainingTime}, {"isTimerRunning", isTimerRunning}};
}
