/*
 * Holds the one device that all sound goes to. Install swaps a null for a silent device, so
 * Current always has something to dereference; voices already playing are not replayed on a new
 * device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
std::shared_ptr<AudioDevice>& Installed() {
    static std::shared_ptr<AudioDevice> device = std::make_shared<NullAudioDevice>();
    return device;
}
StaticReset reset([] { AudioDevice::Install(nullptr); });
}  // namespace

void AudioDevice::Install(std::shared_ptr<AudioDevice> device) {
    Installed() = device ? std::move(device) : std::make_shared<NullAudioDevice>();
}

AudioDevice& AudioDevice::Current() {
    return *Installed();
}

}  // namespace engine
