#pragma once

#include "engine/core/Component.h"

// The world-input gate: every world touch handler asks it first. So far the gate itself.
class EventHandleManager : public engine::Component {
  public:
    static inline EventHandleManager* ins = nullptr;

    // True lets world touches through.
    bool activeMouse = true;

    void ActiveMouse() { activeMouse = true; }
    void InactiveMouse() { activeMouse = false; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
