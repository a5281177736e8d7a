#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "playfield/STRUCT_parkingLot.h"

// Chooses the lot row for a level. The rows are scene values, in ascending order of level.
class ParkingLotRepository : public engine::Component {
  public:
    static inline ParkingLotRepository* ins = nullptr;

    std::vector<STRUCT_parkingLot> parkingLot;
    // Kept with the scene; no operation reads it.
    std::vector<STRUCT_parkingLot> parkingLotWithMembership;

    STRUCT_parkingLot GetParkingLotByLevel(int level) const;
    // The slot with that number in the row for the player's current level; throws when there is none.
    STRUCT_parkingLot::Slot GetParkingSlotByIndex(int index) const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static int AdjustedLevel(int level, bool member);
};
