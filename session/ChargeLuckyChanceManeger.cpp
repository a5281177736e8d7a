#include "session/ChargeLuckyChanceManeger.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ChargeLuckyChanceManeger::ins = nullptr; });
}  // namespace

void ChargeLuckyChanceManeger::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ChargeLuckyChanceManeger::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine ChargeLuckyChanceManeger::DisableTagAtStartCheck() {
    co_return;
}
