#include "progression/DailyRewardsManager.h"

#include <chrono>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { DailyRewardsManager::instance = nullptr; });
}  // namespace

void DailyRewardsManager::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void DailyRewardsManager::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

int DailyRewardsManager::UnixTimestamp(engine::SystemTime time) const {
    using namespace std::chrono;
    return static_cast<int>(floor<seconds>(time).time_since_epoch().count());
}
