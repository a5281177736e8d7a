#include "ui/TouchController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { TouchController::ins = nullptr; });
}  // namespace

void TouchController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TouchController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool TouchController::AllPagesDeactive() {
    return !HudEvenetHandler::ins || !HudEvenetHandler::ins->openWindow;
}
