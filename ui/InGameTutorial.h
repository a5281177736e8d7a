#pragma once

#include "engine/core/Component.h"

// The idle hints. So far the note a vehicle back from the race leaves.
class InGameTutorial : public engine::Component {
  public:
    static inline InGameTutorial* ins = nullptr;

    // A vehicle called back from the race has reached its slot.
    bool MergeInRaceLine = false;

    // Clears the note; the hints themselves are not built yet.
    void CheckTutorialAfterDrag();
    // Hides the hint hand; the hints are not built yet.
    void DeactiveHandObject() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
