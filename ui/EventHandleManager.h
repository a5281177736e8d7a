#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The world-input gate: every world touch handler asks it first. There is no count of open
// pages: the last writer wins.
class EventHandleManager : public engine::Component, public engine::StateSource {
  public:
    static inline EventHandleManager* ins = nullptr;

    // True lets world touches through.
    bool activeMouse = true;

    void ActiveMouse() { activeMouse = true; }
    void InactiveMouse() { activeMouse = false; }
    // Reopens the gate after the delay only when no full or half page is up.
    engine::Routine ActiveByDelay(float delayTime);

    std::string StateName() const override { return "EventHandleManager"; }
    nlohmann::json DumpState() const override { return {{"activeMouse", activeMouse}}; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
