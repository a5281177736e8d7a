/*
 * Publishes one holder of the merge clips through a static pointer in Awake and releases it in
 * OnDestroy.
 */
#include "ui/MergeSoundFxController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { MergeSoundFxController::ins = nullptr; });
}  // namespace

void MergeSoundFxController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void MergeSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

