#include "ui/TutorialManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { TutorialManager::ins = nullptr; });
}  // namespace

void TutorialManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TutorialManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void TutorialManager::ShouldShowTutorial(int /*level*/) {}

void TutorialManager::DelegateEvent(bool /*isUI*/) {}

engine::Routine TutorialManager::StartTutorial() {
    co_return;
}

nlohmann::json TutorialManager::DumpState() const {
    return {{"currentTutorialId", currentTutorialId},
            {"currentGuideType", currentGuideType},
            {"lockObject", lockObject}};
}
