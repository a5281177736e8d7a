#include "session/LevelManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { LevelManager::ins = nullptr; });
}  // namespace

void LevelManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LevelManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json LevelManager::DumpState() const {
    return {{"currentLevel", currentLevel.index}, {"currentXp", currentXp}};
}
