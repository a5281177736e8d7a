#include "progression/CareerHudManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { CareerHudManager::ins = nullptr; });
}  // namespace

void CareerHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CareerHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
