#include "store/BigSaleManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { BigSaleManager::ins = nullptr; });
}  // namespace

void BigSaleManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void BigSaleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
