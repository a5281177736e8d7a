#pragma once

#include <functional>
#include <string>

#include "app/frontend/DrawList.h"
#include "engine/core/Runtime.h"

namespace frontend {

struct WindowOptions {
    // The engine's screen; the window shows it scaled to fit.
    int logicalWidth = 1080;
    int logicalHeight = 1920;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Hangar";
    // Leave through the normal quit path after this many seconds of play; below 0: until closed.
    double seconds = -1;
    // Written from the last frame when not empty.
    std::string screenshotPath;
    // Fills a frame's drawing.
    std::function<void(DrawList&)> drawFrame;
    // Runs before every frame (timed scripts and the like).
    std::function<void()> beforeFrame;
};

// Shows the running scene in a window until the game quits or the window is closed; returns
// the exit status and names the problem in *error when the window cannot be made.
int RunWindow(engine::Runtime& runtime, const WindowOptions& options, std::string* error);

}  // namespace frontend
