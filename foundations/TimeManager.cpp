#include "foundations/TimeManager.h"

#include "engine/core/Clock.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { TimeManager::ins = nullptr; });
}  // namespace

void TimeManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TimeManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

int TimeManager::Today() const {
    const std::tm local = engine::DeviceClock::LocalNow();
    const int64_t days = engine::DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                               static_cast<unsigned>(local.tm_mday));
    return static_cast<int>(days - engine::DaysFromCivil(2010, 1, 1));
}
