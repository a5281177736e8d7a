#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

// The purchase sound, played once on its own audio source while effects are on.
class ShopingSoundFxController : public engine::Component {
  public:
    static inline ShopingSoundFxController* ins = nullptr;

    std::shared_ptr<engine::AudioClip> shopingFx;

    void playSoundFx();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::AudioSource> audioSource_;
};
