#pragma once

#include "app/Frontend.h"

namespace frontend {

// The launcher's window frontend: plays a session in an SDL2 window and draws screenshots
// off-screen with the software renderer, so they need no display.
class SdlFrontend final : public Frontend {
  public:
    bool RunWindow(PlaySession& session, std::string& error) override;
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
    void MeasureTextsAsDrawn() override;
};

}  // namespace frontend
