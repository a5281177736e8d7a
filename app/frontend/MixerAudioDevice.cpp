/*
 * Keeps one SDL_mixer channel per engine voice. Play stops the voice's earlier sound, gets a
 * rendered one from the cache or makes it, starts it on a free channel, and records the pair in
 * voices_ and channelVoices_, which mirror each other and must change together. The other calls
 * look the voice up there and ignore one they don't find. suspended_ lists the voices that
 * Unsuspend has to start again, so Play, Stop, Pause and Resume keep it current too.
 */
#include "app/frontend/MixerAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace frontend {
namespace {
// StartChannel doubles the channels from 32 through 64 and 128 up to this ceiling; past it new
// sounds are dropped.
constexpr int kMaxChannels = 256;
constexpr int kFirstChannels = 32;

// Volumes outside 0 to 1 are clamped; 0.5 gives 64 of SDL_mixer's 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

// The chunk only points into samples, and this body runs before the members are destroyed, so the
// chunk goes before its memory does.
MixerAudioDevice::Sound::~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
}

size_t MixerAudioDevice::ClipKeyHash::operator()(const ClipKey& k) const {
    return std::hash<std::string>()(k.name) ^ std::hash<float>()(k.length) * 3 ^
           std::hash<float>()(k.frequency) * 7 ^ static_cast<size_t>(k.waveform);
}

std::shared_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("cannot open the sound output: ") + Mix_GetError();
        return nullptr;
    }
    Mix_AllocateChannels(kFirstChannels);
    return std::shared_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

// Chunks have to be freed while the mixer is open: the channels stop first, then the voices and
// the cache let go of their sounds, and only then does the output close.
MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    voices_.clear();
    sounds_.Clear();
    Mix_CloseAudio();
}

std::vector<int16_t> MixerAudioDevice::Render(const engine::AudioClip& clip, double fromSeconds,
                                              int sampleRate) {
    // The cap counts from the clip's start, not from fromSeconds: a 200 second clip started at 100
    // gives 20 seconds. A start at or past the end gives no samples.
    double from = std::max(0.0, fromSeconds);
    double seconds = std::min<double>(clip.length(), kMaxSeconds) - from;
    if (seconds <= 0 || sampleRate <= 0) return {};
    auto frames = static_cast<size_t>(seconds * sampleRate);
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        float v = clip.SampleAt(from + static_cast<double>(i) / sampleRate);
        auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
        samples[2 * i] = samples[2 * i + 1] = s;
    }
    return samples;
}

std::shared_ptr<MixerAudioDevice::Sound> MixerAudioDevice::MakeSound(std::vector<int16_t> samples) {
    auto sound = std::make_shared<Sound>();
    // The samples move into their final place before the chunk is made, because Mix_QuickLoad_RAW
    // keeps the pointer and copies nothing.
    sound->samples = std::move(samples);
    if (sound->samples.empty()) return nullptr;
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                                     static_cast<Uint32>(sound->samples.size() * sizeof(int16_t)));
    return sound->chunk ? sound : nullptr;
}

// The whole clip is shared by every voice that plays it from the start.
std::shared_ptr<MixerAudioDevice::Sound> MixerAudioDevice::SoundFor(const engine::AudioClip& clip,
                                                                    double from) {
    // A start partway in is rendered for this voice alone: the key holds no offset, so caching it
    // would hand the shortened sound to later plays from the start.
    if (from > 0) return MakeSound(Render(clip, from, kSampleRate));
    ClipKey key{clip.name(), clip.length(), clip.frequency(), static_cast<int>(clip.waveform())};
    if (auto* found = sounds_.Find(key)) return *found;
    auto sound = MakeSound(Render(clip, 0, kSampleRate));
    if (sound) sounds_.Insert(key, sound);
    return sound;
}

int MixerAudioDevice::StartChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Passing -1 only asks for the current channel count. Channels are added just when none is
    // free, and the play is then tried once more.
    int allocated = Mix_AllocateChannels(-1);
    if (channel < 0 && allocated < kMaxChannels) {
        Mix_AllocateChannels(std::min(kMaxChannels, allocated * 2));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 && !warned_) {
        engine::Debug::LogWarning(std::string("Sound dropped: ") + Mix_GetError());
        warned_ = true;
    }
    return channel;
}

void MixerAudioDevice::Play(uint64_t voice, const engine::AudioClip& clip, float volume, bool loop,
                            double fromSeconds) {
    Stop(voice);
    std::shared_ptr<Sound> sound = SoundFor(clip, fromSeconds);
    if (!sound) return;
    int channel = StartChannel(sound->chunk, loop);
    if (channel < 0) return;
    // A channel whose voice ended by itself is free for SDL again; that voice lets go of it.
    if (auto stale = channelVoices_.find(channel); stale != channelVoices_.end()) {
        // Freeing the old sound here can't cut the new one, since the channel already plays the
        // new chunk.
        voices_.erase(stale->second);
        suspended_.erase(stale->second);
    }
    Mix_Volume(channel, MixerVolume(volume));
    // A voice started during a suspension is held at once and listed, so that Unsuspend starts it.
    if (suspendedAll_) {
        Mix_Pause(channel);
        suspended_.insert(voice);
    }
    voices_[voice] = {channel, std::move(sound)};
    channelVoices_[channel] = voice;
}

void MixerAudioDevice::Stop(uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Halting comes before the erase, which may free the samples being played.
    Mix_HaltChannel(it->second.channel);
    channelVoices_.erase(it->second.channel);
    suspended_.erase(voice);
    voices_.erase(it);
}

void MixerAudioDevice::Pause(uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Taken off the list, a voice paused during a suspension stays paused after Unsuspend.
    suspended_.erase(voice);
    Mix_Pause(it->second.channel);
}

void MixerAudioDevice::Resume(uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (suspendedAll_)
        suspended_.insert(voice);
    else
        Mix_Resume(it->second.channel);
}

void MixerAudioDevice::SetVolume(uint64_t voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Mix_Volume(it->second.channel, MixerVolume(volume));
}

void MixerAudioDevice::Suspend() {
    if (suspendedAll_) return;
    suspendedAll_ = true;
    for (auto& [voice, v] : voices_) {
        // Voices already paused are not listed, so Unsuspend won't start what the engine had
        // paused.
        if (Mix_Paused(v.channel)) continue;
        Mix_Pause(v.channel);
        suspended_.insert(voice);
    }
}

void MixerAudioDevice::Unsuspend() {
    if (!suspendedAll_) return;
    suspendedAll_ = false;
    for (uint64_t voice : suspended_)
        if (auto it = voices_.find(voice); it != voices_.end()) Mix_Resume(it->second.channel);
    suspended_.clear();
}

// A voice that ended by itself still reports its channel until it is stopped or the channel is
// reused.
int MixerAudioDevice::ChannelOf(uint64_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1 : it->second.channel;
}

}  // namespace frontend
