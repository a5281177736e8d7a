#include "store/StoreManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/GameHudController.h"

namespace {
engine::StaticReset reset([] { StoreManager::ins = nullptr; });
}  // namespace

void StoreManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void StoreManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void StoreManager::BuyItem(const std::string& productId) {
    requestedProducts.push_back(productId);
    if (GameHudController::ins) GameHudController::ins->ShowMsg("Purchases are not available yet");
}
