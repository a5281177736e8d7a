#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The tutorial's step runner. So far the current step id and the world-tap lock that other
// features test.
class TutorialManager : public engine::Component, public engine::StateSource {
  public:
    static inline TutorialManager* ins = nullptr;

    // While set, taps on vehicles, slots and the VIP slot are ignored.
    bool lockObject = false;
    int currentTutorialId = 1;
    // Guide type of the current step; 2 makes the drag use the point probe.
    int currentGuideType = 0;

    int GetCurrentTutorialId() const { return currentTutorialId; }
    int GetCurrentTutorialGuideType() const { return currentGuideType; }
    // Starts the step check for the level; the steps are not built yet.
    void ShouldShowTutorial(int level);
    // Reports the action a step waits for; the steps are not built yet.
    void DelegateEvent(bool isUI);
    // The session start's calls; the steps and their state are not built yet.
    engine::Routine StartTutorial();
    void LoadTutorialState() {}
    void SaveTutorialState() {}
    void CheckBottomPanelActivity() {}

    std::string StateName() const override { return "TutorialManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
