/*
 * Fetches the object's audio source and plays clips on it, staying silent when sound is off or
 * either one is missing.
 */
#include "ui/OneShotSoundFx.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "ui/SoundManager.h"

void OneShotSoundFx::BindSource() {
    audioSource_ = gameObject().GetComponent<engine::AudioSource>();
}

void OneShotSoundFx::PlayIfOn(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!SoundManager::GetSoundState() || !audioSource_ || !clip) return;
    audioSource_->PlayOneShot(clip);
}
