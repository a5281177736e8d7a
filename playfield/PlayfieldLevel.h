#pragma once

#include "session/STRUCT_level.h"

// The player's level as the board applies it. A level index outside the level table (none loaded
// yet, a broken save) is held to 1..n for the lot it picks and for its slot and sign counts, so
// the board never shrinks to nothing and drops the saved vehicles.
class PlayfieldLevel {
  public:
    static constexpr int kMemberBonus = 2;

    static STRUCT_level Current();
    static bool IsMember();
    // Parking slots the saved vehicles may use, members' two included.
    static int UsableSlots();
    // Race places, members' two included.
    static int RacePlaces();
};
