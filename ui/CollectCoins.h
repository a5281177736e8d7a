#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "ui/ENUM_coinParticleMode.h"

// One flying coin of the coin-collect effect: after a second it eases towards the top bar's coin
// counter or the screen centre, sparkles there and goes.
class CollectCoins : public engine::Component {
  public:
    static constexpr double kStartDelaySeconds = 1;
    static constexpr double kStepSeconds = 0.02;
    static constexpr float kArrivalDistance = 10;
    static constexpr double kDestroyDelaySeconds = 0.3;
    // A coin set to speed 0, or aimed at a point it cannot reach, still lands: each step covers
    // at least this part of the way, and after the cap it arrives at once.
    static constexpr float kMinSpeed = 0.05f;
    static constexpr double kMaxFlightSeconds = 3;

    float speed = 0.15f;
    engine::Vector3 destination{};
    ENUM_coinParticleMode coinParticleMode = ENUM_coinParticleMode::centerPos;

    void SetCoinDestination(ENUM_coinParticleMode enumCoinParticleMode);
    engine::Routine StartMover();
    engine::Routine MoverCoin();
};
