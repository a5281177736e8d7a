#include "progression/UsernameHudManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { UsernameHudManager::ins = nullptr; });
}  // namespace

void UsernameHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UsernameHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
