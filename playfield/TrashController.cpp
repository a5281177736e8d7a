/*
 * Shows and hides the trash bin object for callers that reach it through the shared instance
 * pointer; both calls do nothing when no bin is set.
 */
#include "playfield/TrashController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { TrashController::ins = nullptr; });
}  // namespace

void TrashController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TrashController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void TrashController::ShowTrashBin() {
    if (trash) trash->SetActive(true);
}

void TrashController::HideTrashBin() {
    if (trash) trash->SetActive(false);
}
