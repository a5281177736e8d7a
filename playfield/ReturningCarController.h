#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

// Flies vehicle objects over the board: the copy of a recalled racing vehicle back to its parked
// copy, the moving copy of a swap, and the vehicle an auto-merge moves onto its pair.
class ReturningCarController : public engine::Component {
  public:
    static constexpr double kRecallStepSeconds = 0.01;
    static constexpr float kRecallStep = 0.5f;
    static constexpr float kRecallStartShrink = 1.2f;
    static constexpr float kRecallGrowth = 1.04f;
    static constexpr float kArrivedSquaredDistance = 9.9999994e-11f;
    static constexpr float kFlightRate = 6;
    static constexpr float kAutoMergeDepth = -1;

    // The end point of a recall flight.
    engine::Vector3 slotPosition;

    void ReternCarToSlot(engine::Vector3 slotPos);
    void Move_Routine(engine::Transform& moving, engine::Vector3 from, engine::Vector3 to, int slotIndex);
    void MoveToOtherSlot(engine::Transform& moving, engine::Vector3 from, engine::Vector3 to);

    // 3t^2 - 2t^3 of t held to 0..1.
    static float Ease(float t);

  private:
    engine::Routine RecallFlight();
    engine::Routine SwapFlight(engine::Ref<engine::GameObject> moving, engine::Vector3 from,
                               engine::Vector3 to, int slotIndex);
    engine::Routine AutoMergeFlight(engine::Ref<engine::GameObject> moving, engine::Vector3 from,
                                    engine::Vector3 to);
};
