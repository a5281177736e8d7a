#include "store/LimitedTimeOfferHandler.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { LimitedTimeOfferHandler::ins = nullptr; });
}  // namespace

void LimitedTimeOfferHandler::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LimitedTimeOfferHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LimitedTimeOfferHandler::ResetValuesForCheck() {}

bool LimitedTimeOfferHandler::GiveLimitedTimeOfferPrize() {
    return false;
}
