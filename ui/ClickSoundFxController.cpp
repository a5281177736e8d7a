/*
 * Plays the click clip through the base class's PlayIfOn.
 */
#include "ui/ClickSoundFxController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ClickSoundFxController::ins = nullptr; });
}  // namespace

void ClickSoundFxController::Awake() {
    // An instance that did not claim the shared pointer stops here and binds no source.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    BindSource();
}

void ClickSoundFxController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ClickSoundFxController::playSoundFx() {
    PlayIfOn(clickFx);
}
