#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "ui/OneShotSoundFx.h"

// The purchase sound, played once on its own audio source while effects are on.
class ShopingSoundFxController : public OneShotSoundFx {
  public:
    static inline ShopingSoundFxController* ins = nullptr;

    std::shared_ptr<engine::AudioClip> shopingFx;

    void playSoundFx();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
