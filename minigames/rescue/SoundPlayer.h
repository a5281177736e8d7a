#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The rescue game's music, obeying the main game's music switch.
class SoundPlayer : public engine::Component {
  public:
    static inline SoundPlayer* instance = nullptr;

    engine::Ref<engine::AudioSource> musicAudioSource;

    // With music off, nothing at all; `stop` stops it, else it starts unless already playing.
    void PlayBackgroundMusic(bool stop);
    static bool MainProjectMuteMusicState();
    static bool MainProjectMuteSoundState();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
