#include "progression/LeaderBoardHudManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { LeaderBoardHudManager::ins = nullptr; });
}  // namespace

void LeaderBoardHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LeaderBoardHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
