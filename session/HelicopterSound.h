#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// The UFO's engine sound, while sound effects are on and no mini-game is open.
class HelicopterSound : public engine::Component {
  public:
    static inline HelicopterSound* ins = nullptr;

    engine::Ref<engine::AudioSource> audioSource;

    void PlaySoundFx();
    // The settings page's notice that sound effects were switched.
    void OnChangeSoundState();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
