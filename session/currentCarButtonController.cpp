#include "session/currentCarButtonController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { currentCarButtonController::ins = nullptr; });
}  // namespace

void currentCarButtonController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void currentCarButtonController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void currentCarButtonController::UpdateCarBuyablePossibility() {}

engine::Routine currentCarButtonController::InitButton() {
    co_return;
}
