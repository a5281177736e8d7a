/*
 * Publishes the first HUD manager through a static pointer and gives it up when that one is
 * destroyed.
 */
#include "ui/GameHudManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { GameHudManager::ins = nullptr; });
}  // namespace

void GameHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GameHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
