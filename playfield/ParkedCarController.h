#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "playfield/ENUM_boxMode.h"

class CarDrag;

// The look of a parked vehicle and its arrival in a delivery box. So far what the parking lot
// and the box drop call.
class ParkedCarController : public engine::Component {
  public:
    static constexpr float kLandingStep = 0.2f;
    static constexpr double kLandingStepSeconds = 0.01;
    static constexpr float kLandedDepth = -0.3f;

    CarDrag* carDrag = nullptr;
    engine::Ref<engine::GameObject> desiredSlotPosition;
    // The remembered tint; its alpha is the transparency of a racing vehicle's parked copy.
    engine::Color color = engine::Color::White();
    bool isFirstTime = true;
    // Set on drag copies and on vehicles still inside a box: never a merge or swap target.
    bool isItIllusion = false;
    bool isItFirstCross = false, isItSecondCross = false, isItThirdCross = false;
    bool isItReward = false, isItOneTimeOffer = false, isItVip = false;
    engine::Ref<engine::GameObject> giftBox;

    void MakeItTransparent();
    void MakeItOpaque();
    // A vehicle just created above its slot arrives in a box of that mode and lands on the slot.
    void DroppOffRandomBox(int slotIndex, int enumBoxMode);
    // The merge sound belongs to the audio work; nothing plays yet.
    void PlayMergeSound() {}

  protected:
    void Awake() override;

  private:
    void ApplyColor();
    void SetBoxKind(ENUM_boxMode mode);
    engine::Routine Landing(engine::Ref<engine::GameObject> slot);
};
