#include "session/LuckySpinMechanism.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { LuckySpinMechanism::ins = nullptr; });
}  // namespace

void LuckySpinMechanism::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LuckySpinMechanism::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
