#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// On the flying UFO object.
class UfoController : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;

    // The tutorial's first flight.
    void FirstTimeAnimation();
    // The helicopter tutorial hurries the first flight on.
    void FirstTimeTrigger();
};

// On the UFO object: where the UFO is once its flight has placed it, for the tutorial's hand.
class UfoAnimationResizer : public engine::Component {
  public:
    engine::Vector3 heliPosition{};
    static inline bool heliPosSet = false;

    // Animation event: keeps the UFO's world position.
    void GetHeliPosition();

  protected:
    void Awake() override;
};
