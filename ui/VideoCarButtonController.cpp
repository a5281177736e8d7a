#include "ui/VideoCarButtonController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { VideoCarButtonController::ins = nullptr; });
}  // namespace

void VideoCarButtonController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void VideoCarButtonController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine VideoCarButtonController::InitButton() {
    co_return;
}
