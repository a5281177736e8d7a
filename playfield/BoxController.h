#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/world/IMouseHandler.h"

class CarDrag;
class ParkedCarController;

// The box over a boxed vehicle, two levels below the vehicle's object. A vehicle box opens by
// itself 7 s after it appears, or at once on a tap once it has landed; a button box (reward,
// cross-promotion, one-time offer, membership) opens its page on a tap instead.
class BoxController : public engine::Component, public engine::IMouseHandler {
  public:
    static constexpr double kOpenAfterSeconds = 7;
    static constexpr double kPlayingCheckSeconds = 0.2;
    static constexpr float kShakeSeconds = 0.6f;
    static constexpr float kBounceSeconds = 1;
    static constexpr const char* kOpenInvoke = "PlayAnimation";

    engine::Ref<engine::GameObject> randomBox;
    engine::Ref<engine::Animator> _animator;
    engine::AudioSource* audioSource = nullptr;
    bool isPlayAnimation = false;
    bool isClickable = false;

    // The box's animator, collider and this component, on the box object of a parked template.
    static void Build(engine::GameObject& box);

    void PlayAnimation();
    void PlayAnimationFromTutorial() { OnMouseUpAsButton(); }
    void CancelAnim();
    // The box has landed on its slot.
    void CollisionParkingAnimation();
    engine::Routine IsPlayingAnimation(std::function<void(bool)> callBack);
    // Called by the opening animation when the box has burst.
    void DeactiveBox();
    void DeactiveWhenBike();

    void OnMouseUpAsButton() override;

  protected:
    void Start() override;

  private:
    ParkedCarController* Car() const;
    engine::GameObject* CarObject() const;
    bool IsButtonBox(bool countThirdCross) const;
    int SlotIndex() const;
    void PlayOpenSound();
    void RevealCar();
    bool TapButtonBox(bool noPageOpen);
};
