#pragma once

#include "session/STRUCT_level.h"

// The player's level as the board applies it: the level table's row of the level manager's index.
// An index outside the table (none loaded yet, a broken save) is held to 1..n for the lot it picks
// and for its slot and sign counts, so the board never shrinks to nothing and drops the saved
// vehicles; past the table every level has the last row's counts anyway.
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
