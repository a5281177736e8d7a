#include "engine/core/Time.h"

#include "engine/core/Statics.h"

namespace engine {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0;
    timeScale = 1;
    maximumDeltaTime = 1.0 / 3.0;
    frameCount = 0;
}

namespace {
StaticReset reset([] { Time::Reset(); });
}

}  // namespace engine
