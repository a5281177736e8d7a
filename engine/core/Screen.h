#pragma once

#include "engine/core/Math.h"

namespace engine {

// The device screen in pixels; set by the frontend or by tests. Defined in Screen.cpp, next
// to its reset.
struct Screen {
    static int width;
    static int height;
    static float dpi;
    static Rect safeArea;
    static bool sleepTimeoutNever;

    // Sets the size and a safe area covering the whole screen.
    static void SetResolution(int w, int h);
    static void Reset();
};

}  // namespace engine
