/*
 * Turns a level number into one lot row and finds single slots in it. The level is first shifted
 * by membership and race mode, then matched against the rows, with fallbacks so that a filled
 * table gives a row for any number. Slot look-ups start from the player's current level, so one
 * index can give another position after a level change.
 */
#include "playfield/ParkingLotRepository.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/PlayfieldLevel.h"
#include "session/GameManager.h"

namespace {
engine::StaticReset reset([] { ParkingLotRepository::ins = nullptr; });
}  // namespace

void ParkingLotRepository::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ParkingLotRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// A non-member is capped at 8 in either mode. For a member in the main race 5 stays 5, 6 becomes
// 8, and 8 or more becomes 10.
int ParkingLotRepository::AdjustedLevel(int level, bool member) {
    if (!member) return std::min(level, 8);
    if (!GameManager::IsMainRace()) return level + 10;
    return level >= 6 ? std::min(level + 2, 10) : level;
}

STRUCT_parkingLot ParkingLotRepository::GetParkingLotByLevel(int level) const {
    if (parkingLot.empty()) throw std::runtime_error("CUSTOM ERROR! there is no parking lot row!");
    const bool member = PlayfieldLevel::IsMember();
    const int adjusted = AdjustedLevel(level, member);
    // Past the table a non-member gets the third row from the end: with rows 1 to 6, level 7 gives
    // the row of level 4.
    if (adjusted > parkingLot.back().level) {
        if (member || parkingLot.size() < 3) return parkingLot.back();
        return parkingLot[parkingLot.size() - 3];
    }
    auto row = std::find_if(parkingLot.begin(), parkingLot.end(),
                            [&](const STRUCT_parkingLot& r) { return r.level == adjusted; });
    // A level below the first row, or in a gap between rows, falls back to the first row.
    return row != parkingLot.end() ? *row : parkingLot.front();
}

STRUCT_parkingLot::Slot ParkingLotRepository::GetParkingSlotByIndex(int index) const {
    const STRUCT_parkingLot row = GetParkingLotByLevel(PlayfieldLevel::Current().index);
    for (const auto& slot : row.slots)
        if (slot.index == index) return slot;
    throw std::runtime_error("CUSTOM ERROR! slot index is not in parking lots!");
}
