#pragma once

#include <filesystem>
#include <string>

#include "app/PlaySession.h"

// The window side of the game (SDL2): draws the scene tree, turns mouse and keys into input
// and paces frames by the wall clock. The launcher uses it when the build has one.
class Frontend {
  public:
    virtual ~Frontend() = default;

    // Plays the session in a window until it is finished; false with a message when the
    // window cannot be opened.
    virtual bool RunWindow(PlaySession& session, std::string& error) = 0;
    // Draws the current frame off-screen into a PNG file (also after a headless run).
    virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) = 0;
    // Lays texts out with the font they are drawn in for the rest of the process, so that a
    // headless run's screenshot shows them as the window would.
    virtual void MeasureTextsAsDrawn() {}
};
