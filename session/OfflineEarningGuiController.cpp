/*
 * Registers the first instance of this upgrade before the base class sets itself up, so a
 * duplicate stops there. A new level triggers no work here.
 */
#include "session/OfflineEarningGuiController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
namespace {
engine::StaticReset reset([] { OfflineEarningGuiController::ins = nullptr; });
}  // namespace

void OfflineEarningGuiController::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    TycoonItemController::Awake();
}

void OfflineEarningGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void OfflineEarningGuiController::ApplyUpgrade(int) {}
