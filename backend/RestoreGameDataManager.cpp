#include "backend/RestoreGameDataManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"

namespace {
engine::StaticReset reset([] { RestoreGameDataManager::ins = nullptr; });
}  // namespace

void RestoreGameDataManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void RestoreGameDataManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RestoreGameDataManager::RestoredDataFlag() {
    isNotFirst = true;
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::RestoredData), 1);
}

void RestoreGameDataManager::LoadRestoredDataFlag() {
    isNotFirst = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RestoredData), -1) == 1;
}
