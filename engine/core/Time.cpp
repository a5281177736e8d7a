/*
 * Defines the frame clock's statics and registers Reset with Statics. Reset repeats the initial
 * values by hand, so a changed initialiser must be changed there as well.
 */
#include "engine/core/Time.h"

#include "engine/core/Statics.h"

namespace engine {

double Time::deltaTime = 0;
double Time::unscaledDeltaTime = 0;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
double Time::timeScale = 1;
double Time::maximumDeltaTime = 1.0 / 3.0;
int64_t Time::frameCount = 0;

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
