#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The story quiz's music and effects on two sources of its own: one looping music source and one
// for one-shot effects. The main game's sound settings, read once at creation, decide whether
// they are silent. It lives with the quiz panel and goes with the scene at the exit.
class AudioManager : public engine::Component, public engine::StateSource {
  public:
    static inline AudioManager* Instance = nullptr;

    engine::Ref<engine::AudioSource> musicSource, sfxSource;
    float musicVolume = 0.5f, sfxVolume = 1;
    // The quiz's clips by the names the rules and the stories use.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;

    // None for an unknown or empty name.
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) const;
    void PlaySFX(const std::shared_ptr<engine::AudioClip>& clip);
    // Switches the music; the clip already playing is not restarted.
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);

    std::string StateName() const override { return "AudioManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
