#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

// A sound effect played once on its object's own audio source while effects are switched on.
class OneShotSoundFx : public engine::Component {
  protected:
    // Takes the object's audio source; called once the instance has registered.
    void BindSource();
    void PlayIfOn(const std::shared_ptr<engine::AudioClip>& clip);

  private:
    engine::Ref<engine::AudioSource> audioSource_;
};
