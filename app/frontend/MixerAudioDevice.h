#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/frontend/LruCache.h"
#include "engine/audio/AudioDevice.h"

namespace engine {
class AudioClip;
}

namespace frontend {

// Plays the engine's voices through SDL_mixer: each clip's tone is rendered once into a
// 16-bit stereo chunk and every voice gets a mixer channel. SDL audio must be running.
class MixerAudioDevice final : public engine::AudioDevice {
  public:
    static constexpr int kSampleRate = 44100;
    // Longest stretch of a clip rendered; longer clips are cut there.
    static constexpr double kMaxSeconds = 120;

    // Null with the problem in error when the mixer cannot open an output.
    static std::shared_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;

    void Play(uint64_t voice, const engine::AudioClip& clip, float volume, bool loop,
              double fromSeconds) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;

    // Holds every sounding voice while the window is away, and lets them go on after.
    void Suspend();
    void Unsuspend();

    // The mixer channel of a voice, or -1 when it has none.
    int ChannelOf(uint64_t voice) const;
    // The clip's tone from fromSeconds on, interleaved left and right.
    static std::vector<int16_t> Render(const engine::AudioClip& clip, double fromSeconds, int sampleRate);

  private:
    MixerAudioDevice() = default;

    struct Sound {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
        ~Sound();
    };
    struct Voice {
        int channel;
        std::shared_ptr<Sound> sound;
    };
    struct ClipKey {
        std::string name;
        float length, frequency;
        int waveform;
        bool operator==(const ClipKey&) const = default;
    };
    struct ClipKeyHash {
        size_t operator()(const ClipKey& k) const;
    };

    std::shared_ptr<Sound> SoundFor(const engine::AudioClip& clip, double fromSeconds);
    int StartChannel(Mix_Chunk* chunk, bool loop);
    static std::shared_ptr<Sound> MakeSound(std::vector<int16_t> samples);

    std::map<uint64_t, Voice> voices_;
    std::map<int, uint64_t> channelVoices_;
    std::set<uint64_t> suspended_;
    bool suspendedAll_ = false;
    LruCache<ClipKey, std::shared_ptr<Sound>, ClipKeyHash> sounds_{64};
    bool warned_ = false;
};

}  // namespace frontend
