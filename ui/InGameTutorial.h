#pragma once

#include "engine/core/Component.h"

// Idle hints. So far the hand that the session hides on resume; the hints are not built yet.
class InGameTutorial : public engine::Component {
  public:
    static inline InGameTutorial* ins = nullptr;

    void DeactiveHandObject() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
