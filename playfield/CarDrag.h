#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/world/IMouseHandler.h"

class ParkedCarController;

// Turns touches on a parked vehicle into board actions: press leaves a copy on the slot, drag
// follows the finger, release merges, swaps, moves, races, trashes or flies back; a tap on the
// parked copy of a racing vehicle calls it back from the race.
class CarDrag : public engine::Component, public engine::IMouseHandler {
  public:
    static constexpr float kFlightBackRate = 4;
    static constexpr float kDraggedDepth = -1;
    static constexpr float kCopyDepth = -0.3f;
    static constexpr double kBackToParkingPollSeconds = 0.2;
    // A thrown-away vehicle returns its level's initial cost divided by this.
    static constexpr double kTrashRefundDivisorDistance = 100;
    static constexpr double kTrashRefundDivisorProbe = 2;

    ParkedCarController* _parkedCarController = nullptr;
    engine::Vector3 dist;
    engine::Vector2 pos;
    bool backToParking = false;
    bool tutorialLvl12Check = false;
    bool tutorialLvl11Check = false;
    engine::Ref<engine::GameObject> PreOriginSlot;
    engine::Ref<engine::GameObject> originSlot;
    engine::Ref<engine::GameObject> destinationSlot;
    bool isDraggable = true;
    bool inBox = false;
    bool isDragging = false;
    bool isMerging = false;
    int carIndex = 0;
    bool MouseAsButton = false;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;

    void MakeCarDraggable();
    // The parked copy of a racing vehicle: half transparent and not draggable.
    void MakeCarUndraggable();
    void MakeNewCarToSlot(engine::Vector3 carPos);
    engine::Routine BackToParking(std::function<void(bool)> callBack);
    void SetBackToParkingFromTutorial();
    void BackToPrePos();
    void InitAutoMerge();

    // The slot number of the origin slot, or -1.
    int OriginSlotIndex() const;

  protected:
    void Awake() override;

  private:
    enum class Gesture { press, drag, release, tap };

    ParkedCarController* Parked() const;
    bool StepAllows(Gesture gesture);
    bool ProbeMode() const;
    bool WorldInputOpen() const;
    void ClearGestureFlags();

    void DropByProbe();
    void DropByDistance();
    bool TryMergeOrSwap(engine::GameObject& target);
    void MoveToSlot(engine::GameObject& slot);
    void StartRace();
    void Trash(double refund);
    void FlyBack();
    void ShowPathFull();
    void RecallFromRace();
    void RestoreOriginSlot();
    engine::Vector3 ParkedPositionOnOrigin() const;
    engine::Routine FlightBack(engine::Vector3 target);
};
