#include "session/GameManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

ENUM_raceType GameManager::enumRaceType = ENUM_raceType::central;

namespace {
engine::StaticReset reset([] {
    GameManager::enumRaceType = ENUM_raceType::central;
    GameManager::ins = nullptr;
});
}  // namespace

void GameManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GameManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
