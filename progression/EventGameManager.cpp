#include "progression/EventGameManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"

namespace {
engine::StaticReset reset([] { EventGameManager::ins = nullptr; });
}  // namespace

void EventGameManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void EventGameManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine EventGameManager::CheckingEveryFewMinutes() {
    co_return;
}

std::string EventGameManager::GetEventId() {
    return UplayerPrefs::GetString(ToString(ENUM_prefsKeys::EventId), "-1");
}
