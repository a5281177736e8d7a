#include "session/ShopManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ShopManager::ins = nullptr; });
}  // namespace

void ShopManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ShopManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool ShopManager::ShowAdsTimer() const {
    return adsAvaiable;
}
