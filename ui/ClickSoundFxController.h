#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "ui/OneShotSoundFx.h"

// The button click, played once on its own audio source while effects are on.
class ClickSoundFxController : public OneShotSoundFx {
  public:
    static inline ClickSoundFxController* ins = nullptr;

    std::shared_ptr<engine::AudioClip> clickFx;

    void playSoundFx();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
