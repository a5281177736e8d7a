#pragma once

#include <cstdint>

namespace engine {

// Frame time, maintained by the runtime at the start of every frame. Seconds throughout.
struct Time {
    static inline double deltaTime = 0;
    static inline double unscaledDeltaTime = 0;
    static inline double time = 0;
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline double timeScale = 1;
    static inline double maximumDeltaTime = 1.0 / 3.0;
    static inline int64_t frameCount = 0;

    static void Reset();
};

}  // namespace engine
