/*
 * Follows the voices of each source on the engine's own clock and tells the device what changed. A
 * source has at most one main voice, which can pause and loop, and any number of one-shots.
 * Whatever adds or removes voices must then call SyncSounding, since StepAll visits only listed
 * sources.
 */
#include "engine/audio/AudioSource.h"

#include "engine/anim/LiveList.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;
uint64_t nextVoice = 1;

// The sources with a voice, the only ones a frame has anything to do for.
anim::LiveList<AudioSource>& Sounding() {
    static anim::LiveList<AudioSource> sounding;
    return sounding;
}
}  // namespace

// The serial is taken now, though the source joins the list only when it sounds, so the pass keeps
// creation order.
AudioSource::AudioSource() : serial_(Sounding().NewOrder()) {
    WorldSystems::EnsureInstalled();
}

AudioSource::~AudioSource() {
    // The list was given `this`, so the source must leave before its memory goes.
    if (sounding_) Sounding().Leave(serial_);
}

void AudioSource::SyncSounding() {
    const bool wanted = main_ || !oneShots_.empty();
    if (wanted == sounding_) return;
    sounding_ = wanted;
    Sounding().Set(this, serial_, wanted);
}

void AudioSource::StepAll() {
    if (AudioListener::pause) return;
    // A destroyed source's memory is kept until the end of the frame.
    Sounding().ForEach([](AudioSource& s) {
        if (!s.destroyed() && (s.main_ || !s.oneShots_.empty())) s.Step(Time::unscaledDeltaTime);
    });
}

float AudioSource::VolumeOf(const Voice& voice) const {
    if (mute) return 0;
    // Only the source volume is capped at 1; a one-shot scale of 2 at full volume sends 2.
    return std::clamp(volume, 0.f, 1.f) * std::max(0.f, voice.scale) * AudioListener::Gain();
}

AudioSource::Voice AudioSource::NewVoice(const std::shared_ptr<AudioClip>& what, float scale, bool looping) {
    Voice voice{nextVoice++, what, 0, scale, looping, 0};
    // Must hold what the device was told, because SyncVolume compares against it.
    voice.sentVolume = VolumeOf(voice);
    AudioDevice::Current().Play(voice.id, *what, voice.sentVolume, looping, 0);
    return voice;
}

void AudioSource::Play() {
    if (!clip) return;
    if (main_) AudioDevice::Current().Stop(main_->id);
    // The voice keeps its own clip and loop setting, so changing those fields takes effect at the
    // next Play. One-shots sound on.
    main_ = NewVoice(clip, 1, loop);
    paused_ = false;
    SyncSounding();
}

void AudioSource::Stop() {
    AudioDevice& device = AudioDevice::Current();
    if (main_) device.Stop(main_->id);
    for (auto& shot : oneShots_) device.Stop(shot.id);
    main_.reset();
    oneShots_.clear();
    paused_ = false;
    SyncSounding();
}

void AudioSource::Pause() {
    // paused_ is only ever set while there is a main voice; one-shots are not paused.
    if (!main_ || paused_) return;
    paused_ = true;
    AudioDevice::Current().Pause(main_->id);
}

void AudioSource::UnPause() {
    if (!main_ || !paused_) return;
    paused_ = false;
    AudioDevice::Current().Resume(main_->id);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back(NewVoice(oneShot, volumeScale, false));
    SyncSounding();
}

bool AudioSource::Advance(Voice& voice, double seconds) {
    voice.time += seconds;
    double length = voice.clip->length();
    if (voice.time + kEpsilon < length) return true;
    if (voice.loop && length > 0) {
        // The remainder carries over, even when a step is longer than the clip: length 2 and time
        // 2.3 give 0.3. A looping clip of length 0 ends instead, as there is nothing to divide by.
        voice.time = std::fmod(voice.time, length);
        return true;
    }
    AudioDevice::Current().Stop(voice.id);
    return false;
}

void AudioSource::SyncVolume(Voice& voice) {
    // Polling here lets volume and mute be plain fields, and the device hears only of changes.
    float now = VolumeOf(voice);
    if (now == voice.sentVolume) return;
    voice.sentVolume = now;
    AudioDevice::Current().SetVolume(voice.id, now);
}

// Volumes go out before time moves on, so a voice that ends in this step gets no volume after its
// Stop.
void AudioSource::Step(double seconds) {
    if (main_) {
        SyncVolume(*main_);
        if (!paused_ && !Advance(*main_, seconds)) main_.reset();
    }
    for (auto& shot : oneShots_) SyncVolume(shot);
    std::erase_if(oneShots_, [&](Voice& shot) { return !Advance(shot, seconds); });
    if (!main_ && oneShots_.empty()) SyncSounding();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
