#include "store/SpecialOfferManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { SpecialOfferManager::ins = nullptr; });
}  // namespace

void SpecialOfferManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SpecialOfferManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool SpecialOfferManager::GiveSpecialPrize() {
    return false;
}

void SpecialOfferManager::GetSpecialDataFromServer() {
    ++specialDataRequests;
}
