#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "ui/OneShotSoundFx.h"

// The level-up and new-vehicle sound, played once on its own audio source while effects are on.
class LevelUpSoundFxController : public OneShotSoundFx {
  public:
    static inline LevelUpSoundFxController* ins = nullptr;

    std::shared_ptr<engine::AudioClip> shopingFx;

    void playSoundFx();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
