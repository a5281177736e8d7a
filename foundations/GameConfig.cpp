#include "foundations/GameConfig.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { GameConfig::Ins = nullptr; });
}  // namespace

void GameConfig::Awake() {
    engine::ClaimFirstInstance(Ins, this);
}

void GameConfig::OnDestroy() {
    engine::ReleaseInstance(Ins, this);
}
