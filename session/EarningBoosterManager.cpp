#include "session/EarningBoosterManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/ParticleManager.h"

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

void EarningBoosterManager::BoostByLuckySpin(int time, ENUM_RewardItems reward, bool /*FromDailyReward*/) {
    remainingTime += time;
    getBy = reward;
    getEarningx5 = true;
}

void EarningBoosterManager::PlayAnimaitionAndSoundAfterEarningx5() {
    if (!getEarningx5) return;
    getEarningx5 = false;
    if (ParticleManager::ins) ParticleManager::ins->PlayBoosterLabel(1);
}
