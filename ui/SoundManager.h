#pragma once

#include "engine/core/Component.h"

// The music and sound-effect switches. So far the effect switch that one-shot sounds ask first.
class SoundManager : public engine::Component {
  public:
    static inline SoundManager* ins = nullptr;
    static inline bool muteMusic = false;
    // Effects stay silent until the saved state is loaded.
    static inline bool muteSoundFx = true;

    static bool GetSoundState() { return !muteSoundFx; }
    static bool GetMusicState() { return !muteMusic; }
    // The purchase and click effects; playing is not built yet.
    void PlayBuySound() {}
    void PlayClickSound() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
