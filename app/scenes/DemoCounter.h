#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// Stand-in content of the main scene: counts seconds of game time with a routine.
class DemoCounter : public engine::Component, public engine::StateSource {
  public:
    int seconds = 0;
    bool quitReceived = false;

    std::string StateName() const override { return "DemoCounter"; }
    nlohmann::json DumpState() const override;
    void OnApplicationQuit() override { quitReceived = true; }

  protected:
    void Start() override;

  private:
    engine::Routine CountSeconds();
};
