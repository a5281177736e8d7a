#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

// The normal exhaust of a racing vehicle; it only keeps its own particle system.
class NormalExhaustController : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> particle;

  protected:
    void Start() override;
};
