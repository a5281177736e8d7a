#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/world/IMouseHandler.h"

// The flying UFO: a tap takes its bonus, a flight that ends untouched starts the next period.
class UfoController : public engine::Component, public engine::IMouseHandler {
  public:
    static constexpr const char* kFirstTimeState = "FirstTime";

    engine::Ref<engine::Animator> animator;
    bool IsShowTut = false;
    bool IsStartShowTut = false;

    void OnMouseUpAsButton() override;
    void BallonClick();
    // Animation event at the end of the flight.
    void something();
    void FirstTimeAnimation();
    void FirstTimeTrigger();
    void ShowHeliTut();
    void StartHeliTut();

  protected:
    void Awake() override;

  private:
    void Claim();
};
