#pragma once

#include <cstdint>

namespace engine {

// Frame time, maintained by the runtime at the start of every frame. Seconds throughout.
// Defined in Time.cpp, which also registers the reset; the definitions keep that file linked.
struct Time {
    static double deltaTime;
    static double unscaledDeltaTime;
    static double time;
    static double unscaledTime;
    static double realtimeSinceStartup;
    static double timeScale;
    static double maximumDeltaTime;
    static int64_t frameCount;

    static void Reset();
};

}  // namespace engine
