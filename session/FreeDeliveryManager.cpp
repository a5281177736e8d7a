#include "session/FreeDeliveryManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/CoinManager.h"

namespace {
engine::StaticReset reset([] { FreeDeliveryManager::ins = nullptr; });
}  // namespace

void FreeDeliveryManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void FreeDeliveryManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void FreeDeliveryManager::AddToCoin(double coin) {
    deliveryCoin += coin;
}

void FreeDeliveryManager::GetFreeDelivery() {
    CoinManager::Add(deliveryCoin);
    deliveryCoin = 0;
}
