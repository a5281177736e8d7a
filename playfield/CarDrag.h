#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class ParkedCarController;

// The touch handling of a parked vehicle. So far its level, its slot and the draggable state
// that the parking lot sets.
class CarDrag : public engine::Component {
  public:
    engine::Ref<engine::GameObject> PreOriginSlot;
    engine::Ref<engine::GameObject> originSlot;
    engine::Ref<engine::GameObject> destinationSlot;
    bool isDraggable = true;
    bool inBox = false;
    bool isDragging = false;
    bool isMerging = false;
    int carIndex = 0;

    void MakeCarDraggable();
    // The parked copy of a racing vehicle: half transparent and not draggable.
    void MakeCarUndraggable();
    // The slot number of the origin slot, or -1.
    int OriginSlotIndex() const;

  private:
    ParkedCarController* Parked() const;
};
