#pragma once

#include "engine/core/Component.h"
#include <memory>

#include "engine/audio/AudioClip.h"

// The clips a parked vehicle plays when it merges or swaps.
class MergeSoundFxController : public engine::Component {
  public:
    static inline MergeSoundFxController* ins = nullptr;

    std::shared_ptr<engine::AudioClip> mergeSameFx;
    std::shared_ptr<engine::AudioClip> mergeOtherFx;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
