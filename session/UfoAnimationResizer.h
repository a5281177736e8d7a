#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Fits the UFO's flight to the screen and tells the tutorial where the UFO hovers.
class UfoAnimationResizer : public engine::Component {
  public:
    static inline bool heliPosSet = false;

    // Declares the tablet flight on the UFO's animator; used on tablet-like screens.
    std::function<void(engine::Animator&)> ipadUfo;
    engine::Vector3 heliPosition{};

    // Animation event: the UFO has reached the place the tutorial points at.
    void GetHeliPosition();

  protected:
    void Awake() override;
};
