#include "store/OneTimeNotificationManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { OneTimeNotificationManager::ins = nullptr; });
}  // namespace

void OneTimeNotificationManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void OneTimeNotificationManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool OneTimeNotificationManager::GiveOneTimeOfferPrize() {
    return false;
}

engine::Routine OneTimeNotificationManager::Initialize() {
    co_return;
}
