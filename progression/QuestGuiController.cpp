#include "progression/QuestGuiController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { QuestGuiController::ins = nullptr; });
}  // namespace

void QuestGuiController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void QuestGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
