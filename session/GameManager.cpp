#include "session/GameManager.h"

#include "engine/core/Input.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/TrashController.h"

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

void GameManager::Update() {
    if (engine::Input::GetMouseButtonUp(0) && TrashController::ins) TrashController::ins->HideTrashBin();
}
