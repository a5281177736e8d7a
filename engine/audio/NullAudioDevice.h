#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing and records every request, with the frame it came in, for tests and headless
// runs to read.
class NullAudioDevice final : public AudioDevice {
  public:
    enum class Kind { Play, Stop, Pause, Resume, Volume };
    struct Record {
        Kind kind;
        uint64_t voice;
        std::string clip;
        float volume;
        bool loop;
        double fromSeconds;
        int64_t frame;
    };

    void Play(uint64_t voice, const AudioClip& clip, float volume, bool loop, double fromSeconds) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;

    const std::vector<Record>& records() const { return records_; }
    // Clip names of every Play, in order.
    std::vector<std::string> Played() const;
    int PlayCount(std::string_view clip) const;
    void Clear() { records_.clear(); }

  private:
    void Add(Kind kind, uint64_t voice, float volume = 0);
    std::string ClipOf(uint64_t voice) const;

    std::vector<Record> records_;
};

}  // namespace engine
