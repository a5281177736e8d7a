/*
 * Plays the quiz's music on one looping source and its effects as one-shots on another, either of
 * which may be absent. Clip finds a sound by name, and the play methods ignore a null clip, so its
 * result can be passed straight on. The chosen volumes are stored apart from those of the sources.
 */
#include "minigames/quiz/AudioManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/SoundManager.h"

namespace {
engine::StaticReset reset([] { AudioManager::Instance = nullptr; });
}  // namespace

void AudioManager::Awake() {
    // An instance that fails to become the shared one stops here and starts no second music track.
    if (!engine::ClaimFirstInstance(Instance, this)) return;
    if (musicSource) {
        // Muting silences only the source: the music still runs and musicVolume keeps its value.
        musicSource->volume = SoundManager::muteMusic ? 0 : musicVolume;
        musicSource->loop = true;
        musicSource->Play();
    }
    if (sfxSource) sfxSource->volume = SoundManager::muteSoundFx ? 0 : sfxVolume;
}

void AudioManager::OnDestroy() {
    engine::ReleaseInstance(Instance, this);
}

std::shared_ptr<engine::AudioClip> AudioManager::Clip(const std::string& name) const {
    auto found = clips.find(name);
    return found == clips.end() ? nullptr : found->second;
}

void AudioManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip) {
    if (sfxSource && clip) sfxSource->PlayOneShot(clip);
}

void AudioManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip) {
    // Asking for the clip already set doesn't restart it.
    if (!musicSource || !clip || musicSource->clip == clip) return;
    musicSource->clip = clip;
    musicSource->Play();
}

void AudioManager::SetMusicVolume(float volume) {
    // Values outside 0 to 1 are pulled in, so 1.4 is stored as 1.
    musicVolume = std::clamp(volume, 0.f, 1.f);
    if (musicSource) musicSource->volume = musicVolume;
}

void AudioManager::SetSFXVolume(float volume) {
    sfxVolume = std::clamp(volume, 0.f, 1.f);
    if (sfxSource) sfxSource->volume = sfxVolume;
}

nlohmann::json AudioManager::DumpState() const {
    return {{"music", musicSource && musicSource->clip ? musicSource->clip->name() : ""},
            {"musicPlaying", musicSource && musicSource->isPlaying()},
            {"musicSourceVolume", musicSource ? musicSource->volume : 0.f},
            {"sfxSourceVolume", sfxSource ? sfxSource->volume : 0.f},
            {"musicVolume", musicVolume},
            {"sfxVolume", sfxVolume},
            {"effectsPlaying", sfxSource ? sfxSource->oneShotCount() : 0u}};
}
