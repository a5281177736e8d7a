/*
 * Makes the first holder of the race clips reachable through a static pointer until that holder is
 * destroyed.
 */
#include "ui/DropToRaceFxController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { DropToRaceFxController::ins = nullptr; });
}  // namespace

void DropToRaceFxController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void DropToRaceFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

