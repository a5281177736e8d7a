#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The tutorial's step runner. So far the current step id and the world-tap lock that other
// features test.
class TutorialManager : public engine::Component, public engine::StateSource {
  public:
    static inline TutorialManager* ins = nullptr;

    // While set, taps on vehicles, slots and the VIP slot are ignored.
    bool lockObject = false;
    int currentTutorialId = 1;

    int GetCurrentTutorialId() const { return currentTutorialId; }

    std::string StateName() const override { return "TutorialManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
