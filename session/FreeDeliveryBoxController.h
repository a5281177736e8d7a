#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/world/IMouseHandler.h"

// A free-delivery box: it flies onto its slot, which it holds out of the free list, bobs there
// and, tapped, opens the delivery window and frees the slot.
class FreeDeliveryBoxController : public engine::Component, public engine::IMouseHandler {
  public:
    static constexpr double kStepSeconds = 0.01;
    static constexpr float kStepUnits = 0.2f;
    static constexpr float kLandedDepth = -0.3f;
    static constexpr float kFlyingDepth = -0.4f;

    int slotParking = 0;
    engine::Ref<engine::GameObject> desiredSlotPosition;
    engine::Ref<engine::Animator> _animator;
    engine::Prefab boxParticle;
    bool isClickable = false;

    void DroppOffRandomBox(int slotIndex);
    void CollisionParkingAnimation();
    void DestroyBox();
    void OnMouseUpAsButton() override;

  protected:
    void Update() override;

  private:
    engine::Routine Fly();
};
