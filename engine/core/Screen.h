#pragma once

#include "engine/core/Math.h"

namespace engine {

// The device screen in pixels; set by the frontend or by tests.
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420;
    static inline Rect safeArea{0, 0, 1080, 1920};
    static inline bool sleepTimeoutNever = false;

    // Sets the size and a safe area covering the whole screen.
    static void SetResolution(int w, int h);
    static void Reset();
};

}  // namespace engine
