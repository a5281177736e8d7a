#pragma once

#include "engine/core/Component.h"

// The tutorial's step runner. So far the current step id and the world-tap lock that other
// features test.
class TutorialManager : public engine::Component {
  public:
    static inline TutorialManager* ins = nullptr;

    // While set, taps on vehicles, slots and the VIP slot are ignored.
    bool lockObject = false;
    int currentTutorialId = 1;

    int GetCurrentTutorialId() const { return currentTutorialId; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
