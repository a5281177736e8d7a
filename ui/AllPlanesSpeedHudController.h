#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Applies the permanent all-planes speed upgrade to the vehicles already racing when the scene
// starts.
class AllPlanesSpeedHudController : public engine::Component {
  public:
    static constexpr int kPercentPerLevel = 3;

    static inline AllPlanesSpeedHudController* ins = nullptr;

    // After an all-planes speed purchase; it shows nothing yet.
    engine::Routine SetAllPlanesSpeedHud();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
