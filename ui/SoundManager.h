#pragma once

#include "engine/core/Component.h"

// Sound switches and one-shot effects. So far the switch every effect asks first and the plays
// the playfield and the shop call; playing itself is not built yet.
class SoundManager : public engine::Component {
  public:
    static inline SoundManager* ins = nullptr;

    bool soundFxOn = true;

    bool GetSoundState() const { return soundFxOn; }
    void PlayBuySound() {}
    void PlayClickSound() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
