#include "minigames/rescue/Tutorial.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "minigames/rescue/Parking.h"

namespace {
engine::StaticReset reset([] {
    Tutorial::instance = nullptr;
    Tutorial::isInTutorial = false;
});
}  // namespace

void Tutorial::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void Tutorial::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

bool Tutorial::TutorialConditions(const std::vector<int>& /*ids*/,
                                  const std::vector<engine::GameObject*>& /*objects*/) {
    return isInTutorial || !Parking::Instance || Parking::Instance->GetGameState() != GameState::Running;
}
