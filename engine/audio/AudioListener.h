#pragma once

namespace engine {

// The ear of the scene: a master volume over every source; while paused no source plays on.
struct AudioListener {
    static inline float volume = 1;
    static inline bool pause = false;

    // What a source's own volume is multiplied by.
    static float Gain();
    static void Reset();
};

}  // namespace engine
