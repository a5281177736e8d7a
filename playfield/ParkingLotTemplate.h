#pragma once

#include "engine/core/GameObject.h"
#include "playfield/STRUCT_parkingLot.h"

// Builds the lot object of a table row: one child per slot in the row's order, then the VIP
// slots. A slot carries its controller, a trigger tagged "parkingLot", its marking, the number
// plate (child 0) and the plate highlight (child 1).
class ParkingLotTemplate {
  public:
    static constexpr float kSlotWidth = 1.1f;
    static constexpr float kSlotHeight = 0.9f;

    static engine::Prefab Of(const STRUCT_parkingLot& row);

  private:
    static void BuildSlot(engine::GameObject& lot, const STRUCT_parkingLot::Slot& slot);
    static void BuildVipSlot(engine::GameObject& lot, const STRUCT_parkingLot::VipSlot& vip);
};
