/*
 * Plays nothing and writes each call down as a record, stamped with the frame it came in, so that
 * the calls can be examined afterwards. Played and PlayCount read the Play records back.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

void NullAudioDevice::Play(uint64_t voice, const AudioClip& clip, float volume, bool loop,
                           double fromSeconds) {
    records_.push_back({Kind::Play, voice, clip.name(), volume, loop, fromSeconds, Time::frameCount});
}

std::string NullAudioDevice::ClipOf(uint64_t voice) const {
    // Searches from the newest record back. A voice with no Play record here, such as one started
    // on another device, gets an empty name.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->kind == Kind::Play && it->voice == voice) return it->clip;
    return {};
}

void NullAudioDevice::Add(Kind kind, uint64_t voice, float volume) {
    // Only Play records carry a loop flag and start time; these are filled with false and 0.
    records_.push_back({kind, voice, ClipOf(voice), volume, false, 0, Time::frameCount});
}

void NullAudioDevice::Stop(uint64_t voice) {
    Add(Kind::Stop, voice);
}
void NullAudioDevice::Pause(uint64_t voice) {
    Add(Kind::Pause, voice);
}
void NullAudioDevice::Resume(uint64_t voice) {
    Add(Kind::Resume, voice);
}
void NullAudioDevice::SetVolume(uint64_t voice, float volume) {
    Add(Kind::Volume, voice, volume);
}

// In the order of starting, with repeats kept.
std::vector<std::string> NullAudioDevice::Played() const {
    std::vector<std::string> out;
    for (auto& r : records_)
        if (r.kind == Kind::Play) out.push_back(r.clip);
    return out;
}

int NullAudioDevice::PlayCount(std::string_view clip) const {
    // Matches by name, so different clips that share a name are counted together.
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const Record& r) {
        return r.kind == Kind::Play && r.clip == clip;
    }));
}

}  // namespace engine
