#include "session/SplashManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { SplashManager::ins = nullptr; });
}  // namespace

void SplashManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SplashManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
