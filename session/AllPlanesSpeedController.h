/*
 * Binds the shared upgrade logic of the base class to the plane-speed booster, and supplies what a
 * new level changes in the game.
 */
#pragma once

#include "session/TycoonItemController.h"

// The all-planes-speed upgrade: faster laps for every plane.
class AllPlanesSpeedController : public TycoonItemController {
  public:
    static inline AllPlanesSpeedController* ins = nullptr;

    AllPlanesSpeedController()
        : TycoonItemController(ENUM_tycoonBoosterType::allplanesSpeed, 1.65f, 13, 0.15f) {}

  protected:
    void Awake() override;
    void OnDestroy() override;
    void ApplyUpgrade(int newLevel) override;
};
