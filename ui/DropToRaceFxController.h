#pragma once

#include "engine/core/Component.h"
#include <memory>

#include "engine/audio/AudioClip.h"

// The clips played when a vehicle is sent to race; the fast one while the speed booster runs.
class DropToRaceFxController : public engine::Component {
  public:
    static inline DropToRaceFxController* ins = nullptr;

    std::shared_ptr<engine::AudioClip> dropRaceFx;
    std::shared_ptr<engine::AudioClip> dropRaceFastFx;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
