#include "backend/RestoreGameDataManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { RestoreGameDataManager::ins = nullptr; });
}  // namespace

void RestoreGameDataManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void RestoreGameDataManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
