#include "ui/InGameTutorial.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { InGameTutorial::ins = nullptr; });
}  // namespace

void InGameTutorial::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void InGameTutorial::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void InGameTutorial::CheckTutorialAfterDrag() {
    MergeInRaceLine = false;
}
