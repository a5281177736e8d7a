#include "store/NewOneTimeOfferManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    NewOneTimeOfferManager::Instance = nullptr;
    NewOneTimeOfferManager::Reset();
});
}  // namespace

void NewOneTimeOfferManager::Awake() {
    engine::ClaimFirstInstance(Instance, this);
}

void NewOneTimeOfferManager::OnDestroy() {
    engine::ReleaseInstance(Instance, this);
}

bool NewOneTimeOfferManager::GiveRewards() {
    return false;
}

engine::Routine NewOneTimeOfferManager::CheckAndShowPopupCoroutine() {
    popupCalled = true;
    co_return;
}
