#pragma once

#include "engine/core/Component.h"

// The level-up and new-vehicle sound. So far its call.
class LevelUpSoundFxController : public engine::Component {
  public:
    static inline LevelUpSoundFxController* ins = nullptr;

    // Plays the sound once; the audio work fills it in.
    void playSoundFx();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
