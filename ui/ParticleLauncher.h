#pragma once

#include <random>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
}

// Confetti: each enable bursts 200 particles, or, looping, one every 0.1 s while it lives; each
// particle's colour is a random point of the gradient.
class ParticleLauncher : public engine::Component {
  public:
    static constexpr int kBurstCount = 200;
    static constexpr double kLoopPeriodSeconds = 0.1;

    engine::Ref<engine::ParticleSystem> particleLauncher;
    engine::Gradient particleColorGradient;
    bool looping = false;

  protected:
    void OnEnable() override;

  private:
    void EmitOne();
    engine::Routine EmitLooping();

    // Cosmetic: the colour draws use their own stream, never the game's.
    std::mt19937 colours_{0x5eed};
};
