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
    // Plays one frame of the given real seconds; the runtime's own Step when empty.
    std::function<void(double)> step;
    // Fills a frame's drawing.
    std::function<void(DrawList&)> drawFrame;
    // Told when the window is minimised (true) and when it is back (false).
    std::function<void(bool)> awayChanged;
    // Told after each frame shown; a frame that would look like the one on screen is not shown.
    std::function<void()> presented;
};

// Shows the running game in a window, paced to the target frame rate, until it quits (the
// window's close button quits it); false with the problem in error when no window opens. The
// game steps every frame; the window is drawn again only when its drawing changed, at the
// window's own pixel size.
bool RunWindow(engine::Runtime& runtime, const WindowOptions& options, std::string& error);

}  // namespace frontend
