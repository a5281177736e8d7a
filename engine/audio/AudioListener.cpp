/*
 * Computes the master gain, 0 while paused and otherwise the volume held to 0..1, so 1.5 counts as
 * 1.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {
namespace {
StaticReset reset([] { AudioListener::Reset(); });
}

float AudioListener::Gain() {
    return pause ? 0.f : std::clamp(volume, 0.f, 1.f);
}

void AudioListener::Reset() {
    volume = 1;
    pause = false;
}

}  // namespace engine
