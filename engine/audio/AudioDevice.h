#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Where sound goes. The runtime keeps time itself and tells the device what to start, stop,
// pause and at what volume; a voice is one playing of one clip. Headless runs and tests use the
// null device; the window frontend installs a mixer device.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual void Play(uint64_t voice, const AudioClip& clip, float volume, bool loop, double fromSeconds) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;

    // Null restores a fresh null device.
    static void Install(std::shared_ptr<AudioDevice> device);
    static AudioDevice& Current();
};

}  // namespace engine
