#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// The UFO's engine sound, while sound effects are on and no mini-game is open or holds its rank flag.
class HelicopterSound : public engine::Component {
  public:
    static inline HelicopterSound* ins = nullptr;

    engine::Ref<engine::AudioSource> audioSource;

    void PlaySoundFx();
    // The settings page's notice that sound effects were switched.
    void OnChangeSoundState();
    static bool Silenced();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
