#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// Shares a picture of the screen through the system share sheet.
class ShotManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kFileName = "Brantel.png";

    // From the start of a capture until the share sheet answers or the capture fails.
    bool isProcessing = false;

    // Starts a capture unless one is running.
    void ShareBtnPress();

    std::string StateName() const override { return "ShotManager"; }
    nlohmann::json DumpState() const override;

  private:
    engine::Routine ShareScreenshot();
    void Done();
    int shares_ = 0;
};
