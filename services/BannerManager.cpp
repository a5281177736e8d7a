#include "services/BannerManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace IAP {
namespace {
engine::StaticReset reset([] { BannerManager::ins = nullptr; });
}  // namespace

void BannerManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void BannerManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void BannerManager::CheckForBanner(bool /*isItSubPage*/, bool /*destroyBanner*/) {}

void BannerManager::DestroyBannerAfterPurchase() {
    CheckForBanner(false, true);
}

}  // namespace IAP
