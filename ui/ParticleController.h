#pragma once

#include <array>
#include <string_view>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

// The turbo exhaust of a racing vehicle: a half-transparent trail in the vehicle's level colour
// whose particles live longer the slower the vehicle laps.
class ParticleController : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> turboParticle;
    std::array<engine::GradientColorKey, 2> colorKey{};
    std::array<engine::GradientAlphaKey, 2> alphaKey{};

    // The lifetime for a lap speed (the racing vehicle passes its speed x 2); a speed that is
    // not above 0 leaves the lifetime as it is.
    void SetStartLifeTime(float speed);
    void SetParticleColor(std::string_view hexColor);
    void SetSortOrder(int order);

    // (f x speed + 4) / speed, f by the speed's side of 100.
    static float StartLifeTimeFor(float speed);

  protected:
    void Awake() override;
};
