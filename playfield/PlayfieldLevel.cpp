/*
 * Answers what level the board is on and how many slots and race places it gives. The counts are
 * worked out afresh on each call from the managers' current state, so a new level or membership
 * takes effect at the next call.
 */
#include "playfield/PlayfieldLevel.h"

#include <algorithm>

#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "store/MemberShipManager.h"

STRUCT_level PlayfieldLevel::Current() {
    STRUCT_level level = LevelManager::ins ? LevelManager::ins->currentLevel : STRUCT_level{};
    const LevelRepository* table = LevelRepository::ins;
    // Without a table the manager's own row is used, with only its index raised to at least 1.
    if (!table || table->levels.empty()) {
        level.index = std::max(level.index, 1);
        return level;
    }
    const int last = static_cast<int>(table->levels.size());
    // With 12 rows, index 0 is read as 1 and index 15 as 12.
    return table->GetLevelByIndex(std::clamp(level.index, 1, last));
}

bool PlayfieldLevel::IsMember() {
    return MemberShipManager::ins && MemberShipManager::ins->isMember;
}

int PlayfieldLevel::UsableSlots() {
    return Current().parking_slots + (IsMember() ? kMemberBonus : 0);
}

int PlayfieldLevel::RacePlaces() {
    return Current().signs + (IsMember() ? kMemberBonus : 0);
}
